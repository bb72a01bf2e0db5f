#include "platform/AppError.h"
#include "platform/HeldFolder.h"
#include "platform/Logging.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "platform/RunState.h"
#include "platform/StayingError.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tablora {

AppError::AppError(qint64 code, QString source, QString description)
    : m_code(code),
      m_source(std::move(source)),
      m_description(std::move(description)),
      m_what(m_description.toStdString()) {}

AppError AppError::fromException(const std::exception& e) {
    if (auto* app = dynamic_cast<const AppError*>(&e)) return *app;
    return AppError(kPassedOnErrorCode, QString(), QString::fromLocal8Bit(e.what()));
}

namespace {
bool g_observed = false;
bool g_requested = false;
const ClearedWithRun g_cleared([] { g_requested = false; });

std::vector<const ErrorScope*>& scopeStack() {
    thread_local std::vector<const ErrorScope*> stack;
    return stack;
}

thread_local int g_openWork = 0;
}  // namespace

OpenWork::OpenWork() { ++g_openWork; }
OpenWork::~OpenWork() { --g_openWork; }
bool OpenWork::any() { return g_openWork > 0; }

void setEndProgramObserved(bool observed) { g_observed = observed; }
bool programEndRequested() { return g_requested; }
void clearProgramEndRequest() { g_requested = false; }

void endProgram() {
    g_requested = true;
    if (g_observed) throw ProgramEnded{};
    std::fflush(nullptr);
    // What the run copied of patients goes with it; _Exit runs no exit handler.
    removeHeldFolders();
    // Committed work is on disk; an open transaction rolls back on the next open.
    std::_Exit(0);
}

ErrorScope::ErrorScope(QString location) : m_location(std::move(location)) { scopeStack().push_back(this); }

ErrorScope::~ErrorScope() {
    auto& stack = scopeStack();
    stack.erase(std::find(stack.begin(), stack.end(), this));
}

QString openScopes() {
    QStringList where;
    const auto& stack = scopeStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        where << (*it)->location() + QStringLiteral(" at line ") + QString::number((*it)->currentLine());
    return where.join(QStringLiteral(", "));
}

QString ErrorScope::reportText(const QString& description) const {
    return description + QStringLiteral("\r\nin ") + m_location + QStringLiteral(" at line ") + QString::number(m_line);
}

QString describeCurrentException() {
    try {
        throw;
    } catch (const AppError& e) {
        return e.description();
    } catch (const Refusal& refusal) {
        return refusal.text();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ErrorScope::raise() const {
    // A refusal passes on as it is, to be told after the rollback.
    try {
        throw;
    } catch (const Refusal&) {
        throw;
    } catch (const StayingError&) {
        throw;
    } catch (...) {
    }
    QString description = describeCurrentException();
    throw AppError(kPassedOnErrorCode, m_location, reportText(description));
}

void passOnInsideWork() {
    if (OpenWork::any()) throw;
}

void showLookUpError() {
    passOnInsideWork();
    Prompt::message(describeCurrentException(), QStringLiteral("Tablora"));
}

namespace {
StayingFailure& stayingFailure() {
    static StayingFailure failure;
    return failure;
}

void tellStaying(const StayingError& failure) {
    Prompt::message(failure.description(), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

// Tells the failure the program runs on after; false for any other.
bool toldAndStays() {
    const std::optional<QString> words = stayingFailure() ? stayingFailure()() : std::nullopt;
    if (!words) return false;
    Prompt::message(*words, QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    return true;
}
}  // namespace

StayingFailure setStayingFailure(StayingFailure failure) { return std::exchange(stayingFailure(), std::move(failure)); }

void reportAndEnd(const QString& location, const std::function<void(ErrorScope&)>& body) {
    ErrorScope scope(location);
    try {
        body(scope);
        return;
    } catch (const ProgramEnded&) {
        return;
    } catch (const Refusal& refusal) {
        if (OpenWork::any()) throw;
        refusal.tell();
    } catch (const StayingError& failure) {
        if (OpenWork::any()) throw;
        tellStaying(failure);
    } catch (...) {
        if (OpenWork::any()) scope.raise();
        if (toldAndStays()) return;
        QString text = scope.reportText(describeCurrentException());
        try {
            Prompt::message(text, QStringLiteral("Application Error"), Prompt::Icon::Exclamation);
            endProgram();
        } catch (const ProgramEnded&) {
        }
    }
}

void runUnhandled(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnded&) {
    } catch (const StayingError& failure) {
        tellStaying(failure);
    } catch (...) {
        if (toldAndStays()) return;
        qint64 code = kPassedOnErrorCode;
        QString description = describeCurrentException();
        try {
            throw;
        } catch (const AppError& e) {
            code = e.code();
        } catch (...) {
        }
        try {
            Prompt::message(QStringLiteral("Run-time error '%1':\n\n%2").arg(code).arg(description),
                            QStringLiteral("Tablora"), Prompt::Icon::Critical);
            endProgram();
        } catch (const ProgramEnded&) {
        }
    }
}

void ignoreErrors(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnded&) {
    } catch (...) {
        qCWarning(lcErrors).noquote() << "Skipped error:" << describeCurrentException();
    }
}

}  // namespace tablora
