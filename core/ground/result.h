#pragma once
// Operations that can fail hand back a failure text instead of throwing.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace lumikin {

// Nothing, or a failure text.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status failure(std::string text) {
        Status s;
        s.error_ = std::move(text);
        return s;
    }
    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return *error_; }

private:
    std::optional<std::string> error_;
};

// A value, or a failure text.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    static Result failure(std::string text) { return Result(Error{std::move(text)}); }
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    const std::string& error() const { return std::get<1>(state_).text; }

private:
    struct Error {
        std::string text;
    };
    explicit Result(Error e) : state_(std::move(e)) {}
    std::variant<T, Error> state_;
};

} // namespace lumikin
