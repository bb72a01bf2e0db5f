/*
 * Ties a component to the signed-in session's database. InitConnection accepts only a connection
 * string equal to that database's own, and only if the needed table can be queried. Until then
 * db() throws, while sessionDb() looks the session's database up on each call.
 */
#include "suite/SuiteComponent.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "suite/SessionLogin.h"

namespace tablora {

bool SuiteComponent::InitConnection(const QString& connectionString) {
    // Cleared first, so a refused second call leaves the component unconnected instead of on its
    // earlier database.
    m_db = nullptr;
    Database* db = SessionLogin::activeDatabase();
    if (!db || connectionString.isEmpty() || connectionString != db->connectionString()) return false;
    try {
        // TOP 0 asks for no rows: the query is run only for the error it raises when the table
        // cannot be read.
        db->open(QStringLiteral("SELECT TOP 0 * FROM ") + requiredTable());
    } catch (const AppError&) {
        return false;
    }
    m_db = db;
    return true;
}

Database& SuiteComponent::sessionDb() {
    Database* db = SessionLogin::activeDatabase();
    if (!db)
        throw AppError(3704, QStringLiteral("ADODB.Connection"),
                       QStringLiteral("Operation is not allowed when the object is closed."));
    return *db;
}

Database& SuiteComponent::db() const {
    if (!m_db)
        throw AppError(kPassedOnErrorCode, QStringLiteral("SuiteComponent"),
                       QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_db;
}

}  // namespace tablora
