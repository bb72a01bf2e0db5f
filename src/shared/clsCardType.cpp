#include "shared/clsCardType.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "shared/frmLookup.h"

namespace tablora {

void clsCardType::reset() {
    Code = 0;
    Description.clear();
    Status.clear();
}

bool clsCardType::LoadCardType(qint16 code) {
    if (code == Code) return true;
    reset();
    if (code == 0) return true;
    try {
        Recordset rs = db().open(
            QStringLiteral("Select * From tbPharmaCardType Where CardTypeID = CAST(? AS VARCHAR(100))"), {code});
        if (rs.eof()) return false;
        const QVariant id = rs.value(QStringLiteral("CardTypeID"));
        if (id.isNull()) return false;
        Code = toInt16(id.toDouble());
        Description = rs.text(QStringLiteral("CardTypeName"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool clsCardType::SearchCardType(const QString& searchText) {
    const QString code = frmLookup::Find(1, searchText).code;
    if (code.isEmpty()) return false;
    return LoadCardType(toInt16(leadingNumber(code)));
}

void clsCardType::insertNew(Database& conn) const {
    // The code is taken in the insert itself; another workstation's insert of the same code between our read
    // and our write is refused by the key, and the next code is tried.
    constexpr int kTries = 3;
    for (int tries = 1;; ++tries) {
        try {
            conn.execute(QStringLiteral("Insert Into tbPharmaCardType ( CardTypeID, CardTypeName, Status ) "
                                        "Select ISNULL(Max( CardTypeID ), 0) + 1, ?, ? From tbPharmaCardType"),
                         {Description, Status});
            return;
        } catch (const AppError&) {
            if (tries == kTries || !conn.recoversFromDuplicateKey()) throw;
        }
    }
}

bool clsCardType::Update() {
    if (!m_connection) return false;
    try {
        Database& conn = *m_connection;
        UnitOfWork work(conn);
        if (!conn.openHeld(QStringLiteral("Select CardTypeID From ") + heldTable(QStringLiteral("tbPharmaCardType")) +
                               QStringLiteral(" Where CardTypeID = CAST(? AS VARCHAR(100))"),
                           {Code})
                 .eof()) {
            conn.execute(QStringLiteral("Update tbPharmaCardType Set CardTypeName = ?, Status = ? Where CardTypeID = "
                                        "CAST(? AS VARCHAR(100))"),
                         {Description, Status, Code});
        } else {
            insertNew(conn);
        }
        work.commit();
        return true;
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace tablora
