#pragma once
// What a step that can fail for a reason the user must read gives back: its
// value, or the problem. A caller decides by the problem's kind, never by its
// words, which are for the user alone. A result is never dropped unread:
// where a caller has nothing to do with a failure, it says so with a cast to
// void and a comment.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace base {

struct Problem {
    enum class Kind {
        Failed,       // anything not told apart below
        NotFound,     // no such file, folder or part
        Exists,       // a file is there and was kept
        Denied,       // no permission, or read-only
        TooLarge,     // past a size or count this program reads
        Unsupported,  // a format or kind of file not read
        Damaged,      // a file that is cut, corrupt or not what it says
        Invalid,      // input that makes no sense: arguments, a header, a name
        Unwritable,   // no file can be written where this one was to go: the disk or
                      // the quota is full, or the folder is gone or read-only
    };
    static constexpr Kind kLastKind = Kind::Unwritable;
    Kind kind = Kind::Failed;
    std::string text;  // in the user's words

    bool operator==(const Problem&) const = default;
};

inline Problem problem(Problem::Kind kind, std::string text) { return {kind, std::move(text)}; }
inline Problem failure(std::string text) { return {Problem::Kind::Failed, std::move(text)}; }

template <class T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Problem problem) : held_(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(held_); }
    const T& value() const& { return std::get<0>(held_); }
    T&& value() && { return std::get<0>(std::move(held_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    // The value, or `otherwise` where the caller has nothing to say of a problem.
    T valueOr(T otherwise) && { return ok() ? std::get<0>(std::move(held_)) : std::move(otherwise); }

    const Problem& problem() const { return std::get<1>(held_); }
    bool failedWith(Problem::Kind kind) const { return !ok() && problem().kind == kind; }
    // The problem's words, or nothing when there is none.
    std::string why() const { return ok() ? std::string() : problem().text; }

private:
    std::variant<T, Problem> held_;
};

template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Problem problem) : problem_(std::move(problem)) {}

    bool ok() const { return !problem_; }
    explicit operator bool() const { return ok(); }
    const Problem& problem() const { return *problem_; }
    bool failedWith(Problem::Kind kind) const { return problem_ && problem_->kind == kind; }
    std::string why() const { return problem_ ? problem_->text : std::string(); }

private:
    std::optional<Problem> problem_;
};

using Done = Outcome<void>;

}  // namespace base
