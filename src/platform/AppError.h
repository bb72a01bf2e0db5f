#pragma once
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tablora {

// Code of an error passed on by an inner procedure (application base + 100).
constexpr qint64 kPassedOnErrorCode = -2147221404;  // 0x80040064

// Every error of the program: a code, the location that raised it and a
// description that grows by one "in ... at line N" line per level.
class AppError : public std::exception {
public:
    AppError(qint64 code, QString source, QString description);
    static AppError fromException(const std::exception& e);

    qint64 code() const { return m_code; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    qint64 m_code;
    QString m_source;
    QString m_description;
    std::string m_what;
};

// Thrown (in tests) or acted on (in the program) when the program ends.
struct ProgramEnded {};

// Ends the program at once. Tests observe it instead of the process exiting.
[[noreturn]] void endProgram();
void setEndProgramObserved(bool observed);
bool programEndRequested();
void clearProgramEndRequest();

// Location and last numbered statement of a procedure that reports or
// passes on its errors: "prjTablora.mdlMain.AppendCharge", lines 100, 102, ...
// Scopes nest on a thread; the open ones say where a failure happened.
class ErrorScope {
public:
    explicit ErrorScope(QString location);
    ~ErrorScope();
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;
    void line(int n) { m_line = n; }
    int currentLine() const { return m_line; }
    const QString& location() const { return m_location; }

    // "description CRLF in <location> at line N"
    QString reportText(const QString& description) const;
    // Wraps the exception being handled and raises it onward.
    [[noreturn]] void raise() const;

private:
    QString m_location;
    int m_line = 0;
};

// "<location> at line N" of every scope open on this thread, innermost first.
QString openScopes();

QString describeCurrentException();

// Marks a unit of work open on this thread while it lives (UnitOfWork holds
// one). An error raised inside a unit of work belongs to the save that opened
// it: reportAndEnd passes it on instead of ending the program.
class OpenWork {
public:
    OpenWork();
    ~OpenWork();
    OpenWork(const OpenWork&) = delete;
    OpenWork& operator=(const OpenWork&) = delete;
    static bool any();
};

// Called first in a catch block of a look-up that answers for itself when it
// fails: inside a unit of work the error belongs to the save and passes on, so
// that no save goes on with the look-up's stand-in answer.
void passOnInsideWork();
// Called in a catch block of a look-up that answers for itself when it fails
// (a window's load goes on): the error is shown in a plain box. Inside a unit
// of work the error belongs to the save and passes on instead.
void showLookUpError();

// Handler of a user action: an error shows the "Application Error" box,
// then the program ends. Inside a unit of work the error passes on. A
// Refusal thrown out of the body is told, the unit of work it left gone.
void reportAndEnd(const QString& location, const std::function<void(ErrorScope&)>& body);
// Handler that traps nothing: an error ends the program after a plain box
// with the error's code and description.
void runUnhandled(const std::function<void()>& body);
// A failure of the workstation's surroundings, not of the program (the
// database server out of reach), after which both handlers tell these words
// and the program runs on; none for any other. Set by whoever can tell (the
// connection's watcher); returns the one it replaces.
using StayingFailure = std::function<std::optional<QString>()>;
StayingFailure setStayingFailure(StayingFailure failure);
// Timer and resize handlers: an error is skipped, and only logged.
void ignoreErrors(const std::function<void()>& body);

}  // namespace tablora
