#pragma once
// Message boxes for the user, shown without waiting for them to be closed.
#include <functional>
#include <string>

namespace lumikin {

enum class MessageKind { Information, Warning };

class Messages {
public:
    virtual ~Messages() = default;
    // A message box with one OK button.
    virtual void show_message(MessageKind kind, const std::string& title, const std::string& text) = 0;
    // An information box with a confirming and a cancelling button. `confirmed` runs on the main
    // thread when the confirming one is pressed, and only then.
    virtual void ask_question(const std::string& title, const std::string& text, const std::string& confirm,
                              const std::string& cancel, std::function<void()> confirmed) = 0;
};

} // namespace lumikin
