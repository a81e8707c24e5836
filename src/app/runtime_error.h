// The one error type of the form run time. Every failing control call and every
// floating-point fault in a computed position raises it; handlers never catch it.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>

namespace frt {

enum ErrorNumber : int {
    kInvalidCall = 5,  // also a floating-point invalid operation
    kOverflow = 6,     // also a result that does not fit single precision
    kDivisionByZero = 11,
    kInvalidPropertyValue = 380,
    kObjectRequired = 424,
};

class RuntimeError : public std::exception {
  public:
    explicit RuntimeError(int number, QString detail = {});
    int number() const { return number_; }
    // The run time's own wording for the number, with the detail if any.
    QString description() const;
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    int number_;
    QString detail_;
    std::string what_;
};

[[noreturn]] void raise(int number, QString detail = {});

// How a reported error reaches the user. The default prints one line on standard
// error and shows a message box; tests replace the dialog part to stay headless.
using ErrorDialog = std::function<void(const QString& title, const QString& text)>;
void setErrorDialog(ErrorDialog dialog);

// Reports an error raised in the handler of `event` on `owner` and starts ending the
// program: from now on no handler runs, and the event loop (or start-up) ends with status 1.
void report(const RuntimeError& error, const QString& owner, const char* event);

// True once an error has been reported.
bool terminating();

// The exit status the program ends with: 0, or 1 after a reported error.
int exitStatus();

// Runs a handler; an error it raises is reported and ends the program.
template <class Handler>
void dispatch(const QString& owner, const char* event, Handler&& handler) {
    if (terminating()) return;
    try {
        handler();
    } catch (const RuntimeError& error) {
        report(error, owner, event);
    }
}

namespace testing {
// Forgets a reported error, so that one test process can see several.
void resetTerminating();
}  // namespace testing

}  // namespace frt
