#pragma once
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tablora {

// The hospital's server as a test stands one in on the embedded files
// (tests/support/TestServer.h). It is sent every statement and transaction
// batch the server would be, in order, runs the files' transaction as the
// server runs its own, and may fail any of them with the server's error.
// None in the program.
class ServerStandIn {
public:
    virtual ~ServerStandIn() = default;
    // A statement with its values, or a batch of the statements that begin
    // and end a transaction and set the lock wait: the server's error when it
    // fails; none when the statement is to run on the files.
    virtual std::optional<QSqlError> receive(const QString& sql, const QVariantList& values) = 0;
    // Once the statement received last ran on the files: the error its answer
    // carries (one in a later result of a procedure, or the link lost before
    // the answer came); none when it answered.
    virtual std::optional<QSqlError> answer() = 0;
    // The connection opened again after its link was lost: a new session, or
    // false while the server cannot be reached.
    virtual bool reconnect() = 0;
};

}  // namespace tablora
