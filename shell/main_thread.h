#pragma once
// Runs window work on the Qt main thread and hands back its result; called from any thread.
#include <QCoreApplication>
#include <QThread>

#include <type_traits>

namespace lumikin {

template <class F>
auto on_main_thread(F&& work) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (QThread::currentThread() == qApp->thread()) return work();
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(qApp, std::forward<F>(work), Qt::BlockingQueuedConnection);
    } else {
        R result{};
        QMetaObject::invokeMethod(
            qApp, [&] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

} // namespace lumikin
