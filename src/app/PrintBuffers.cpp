/*
 * Fills and empties the database tables that charge slips, credit memos and cash receipts are
 * printed from, and answers whether a table has a given column. Rows are told apart by owner, so
 * an owner's old rows have to be cleared before new ones are appended, or both stand in the
 * buffer. Charge rows are keyed by the owner as given, credit-memo and cash rows by what
 * shortBufferOwner makes of it. Each write runs in a UnitOfWork that joins the caller's, if there
 * is one. ClearChargePrint and ColumnExists handle errors through reportAndEnd, while the append
 * and erase functions let them reach their caller.
 */
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <functional>

namespace tablora {

namespace {

// Whether the procedure declares the parameter as text, as its server says.
bool declaresText(const QString& procedure, const QString& parameter) {
    const ProcedureDef& def = db().procedure(procedure);
    // A parameter the procedure does not declare gives a negative index, which counts as not text,
    // so the caller then binds a number.
    const int i = def.indexOf(parameter);
    return i >= 0 && def.params[i].type == ParamType::Text;
}

// The 10 characters the credit-memo and cash procedures keep; shortBufferOwner's result must never
// be longer, or rows would be stored under one name and looked for under another.
constexpr int kShortOwnerSize = 10;

}  // namespace

QString shortBufferOwner(const QString& owner) {
    // Trimming comes first, so blanks around a name change neither its length test nor its digest.
    QString name = owner.trimmed();
    if (name.size() <= kShortOwnerSize) return name;
    // The digest is taken of the whole name, not of the part cut off, and its case counts.
    // "WORKSTATION-07" has 14 characters and becomes "WO" and the first 8 hex digits, 10 in all. A
    // name already shortened passes the length test above and comes back unchanged, so shortening
    // twice does no harm.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper();
    return name.left(2) + QString::fromLatin1(digest.left(kShortOwnerSize - 2));
}

void UseOwnPrintBuffer(const QString& buffer) { db().shadowWorkTable(buffer); }

void ClearChargePrint(const QString& owner, const QString& idNum, const QString& refNum, bool dump) {
    reportAndEnd(QStringLiteral("prjTablora.mdlMain.ClearChargePrint"), [&](ErrorScope& scope) {
        // Inside a posting a failure passes on to it (reportAndEnd); on its own it ends the program.
        UnitOfWork work(db());
        // The step numbers given to the scope are what an error's "at line N" names; keep each one
        // ahead of the step it stands for.
        scope.line(100);
        const QString procedure = dump ? QStringLiteral("Pharma_EraseCharge_Dump")
                                       : QStringLiteral("Pharma_EraseCharge");
        scope.line(102);
        // Bound by position: both procedures get owner, patient and reference in this order.
        db().call(procedure, {owner, idNum, refNum});
        scope.line(104);
        work.commit();
    });
}

// Inserts the row through the procedure, then sets the marks it has no parameter for with an
// UPDATE. Both stand in one unit of work, so no row is left without its marks when the second step
// fails.
void AppendCharge(const ChargeLine& line) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.AppendCharge"));
    try {
        scope.line(100);
        UnitOfWork work(db());
        const QString procedure = QStringLiteral("Pharma_AppendCharge");
        scope.line(110);
        // The discount type is bound as the connected server's procedure declares it: as its text
        // where the parameter is text, otherwise as its number.
        const QVariant discountType = declaresText(procedure, QStringLiteral("@DISCOUNTTYPE"))
                                          ? QVariant(line.discountType)
                                          : QVariant(numericValue(line.discountType));
        scope.line(120);
        // Long texts are cut before they are sent: a description of 250 characters goes as its
        // first 200.
        db().callNamed(procedure, {{QStringLiteral("@STRUSERID"), line.owner},
                                   {QStringLiteral("@STRREFNUM"), line.refNum},
                                   {QStringLiteral("@STRDESCRIPTION"), line.description.left(200)},
                                   {QStringLiteral("@INTQUANTITY"), numericValue(line.quantity)},
                                   {QStringLiteral("@MONAMOUNT"), line.amount},
                                   {QStringLiteral("@STRIDNUM"), line.idNum},
                                   {QStringLiteral("@STRITEMID"), line.itemId},
                                   {QStringLiteral("@MONUNITPRICE"), line.unitPrice},
                                   {QStringLiteral("@MONDISCOUNT"), line.discount},
                                   {QStringLiteral("@DISCOUNTTYPE"), discountType},
                                   {QStringLiteral("@DOSAGE"), line.dosage},
                                   {QStringLiteral("@NURSE"), line.nurse.left(100)},
                                   {QStringLiteral("@SCNUMBER"), line.scNumber.left(20)},
                                   {QStringLiteral("@DISCOUNTPERCENTAGE"), line.discountPercentage},
                                   {QStringLiteral("@ISVATEXEMPT"), line.vatExempt},
                                   {QStringLiteral("@TAXABLEAMOUNT"), line.taxableAmount},
                                   {QStringLiteral("@VATAMOUNT"), line.vatAmount},
                                   {QStringLiteral("@ORIGUNITPRICE"), line.origUnitPrice},
                                   {QStringLiteral("@NETAMOUNT"), line.netAmount}});
        scope.line(130);
        QStringList sets;
        QVariantList values;
        // A literal with no placeholder, so it adds nothing to the values.
        if (line.mdrp == 1) sets << QStringLiteral("isMDRP = 1");
        if (!line.scPwdId.isEmpty()) {
            sets << QStringLiteral("SCPWDID = ?");
            values << line.scPwdId;
        }
        if (!line.s2Id.isEmpty()) {
            sets << QStringLiteral("S2ID = ?");
            values << line.s2Id;
        }
        scope.line(180);
        // Placeholders are filled from left to right, so the key values must follow those of the
        // SET list. With mdrp 1, an SC/PWD id and no S2 id the statement sets isMDRP = 1, SCPWDID
        // = ? and the values are the id, refNum, itemId, owner. A line without marks runs no
        // UPDATE.
        if (!sets.isEmpty()) {
            values << line.refNum << line.itemId << line.owner;
            db().execute(QStringLiteral("UPDATE tbPharmaChargePrint SET ") + sets.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE RefNum = CAST(? AS VARCHAR(100)) AND ItemID = CAST(? AS "
                                            "VARCHAR(100)) AND UserID = CAST(? AS VARCHAR(100))"),
                         values);
        }
        scope.line(190);
        work.commit();
    } catch (...) {
        // The unit of work was declared inside the try, so it has already ended, uncommitted, when
        // the error is passed on from here.
        scope.raise();
    }
}

namespace {
// A buffer's rows are written in the caller's unit of work, or in one of their own.
void inUnitOfWork(const std::function<void()>& write) {
    UnitOfWork work(db());
    // When this throws, the commit below is skipped and the error goes on to the caller.
    write();
    work.commit();
}
}  // namespace

void AppendChargeDump(const ChargeLine& line) {
    inUnitOfWork([&] {
        // Bound by position, so the order of the list is part of the call. Unlike AppendCharge,
        // the discount type always goes as a number here.
        db().call(QStringLiteral("Pharma_AppendCharge_dump"),
                  {line.owner, line.refNum, line.description.left(200), numericValue(line.quantity), line.amount,
                   line.idNum, line.itemId, line.unitPrice, line.discount, numericValue(line.discountType), line.dosage,
                   line.nurse.left(100), line.scNumber.left(20)});
    });
}

void EraseCMPrint(const QString& owner, const QString& idNum, const QString& refNum) {
    inUnitOfWork([&] {
        // The owner must be shortened exactly as in AppendCM, otherwise the rows written there are
        // not found.
        db().callNamed(QStringLiteral("Pharma_EraseCM"), {{QStringLiteral("@strID"), shortBufferOwner(owner)},
                                                          {QStringLiteral("@strIdNum"), idNum},
                                                          {QStringLiteral("@strRefNum"), refNum}});
    });
}

void AppendCM(const QString& owner, const QString& refNum, const QString& description, double quantity, double amount,
              const QString& chargeSlip, qint16 quantityIssued, const QString& idNum) {
    inUnitOfWork([&] {
        // @monQuantity takes the amount and @intQuantity the quantity.
        db().callNamed(QStringLiteral("Pharma_AppendCM"), {{QStringLiteral("@strUserID"), shortBufferOwner(owner)},
                                                           {QStringLiteral("@strRefNum"), refNum},
                                                           {QStringLiteral("@strDescription"), description.left(90)},
                                                           {QStringLiteral("@intQuantity"), quantity},
                                                           {QStringLiteral("@monQuantity"), amount},
                                                           {QStringLiteral("@strChargeSlip"), chargeSlip},
                                                           {QStringLiteral("@intQtyIssued"), qint32(quantityIssued)},
                                                           {QStringLiteral("@strIdNum"), idNum}});
    });
}

void DeleteCashPrint(const QString& owner) {
    try {
        inUnitOfWork([&] {
            const QString user = shortBufferOwner(owner);
            // The procedure's delete and the one below stand in one unit of work, so they take
            // effect together or not at all.
            db().callNamed(QStringLiteral("Pharma_DeleteCashPrint"), {{QStringLiteral("@strUserID"), user}});
            // The receipt prints the program's own buffer, whatever the suite's procedure empties.
            db().execute(QStringLiteral("DELETE FROM tbPharmaCashPrint WHERE UserID = CAST(? AS VARCHAR(100))"),
                         {user});
        });
    } catch (const AppError& e) {
        // Keeps the code and the description and replaces only the source, so the caller's handler
        // sees this function as the place of the error.
        throw AppError(e.code(), QStringLiteral("mdlMain.DeleteCashPrint"), e.description());
    }
}

bool ColumnExists(const QString& table, const QString& column) {
    bool found = false;
    reportAndEnd(QStringLiteral("prjTablora.mdlMain.ColumnExists"), [&](ErrorScope& scope) {
        scope.line(100);
        Database& d = db();
        const QString server = d.forServer(
            QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND COLUMN_NAME = ?"));
        scope.line(110);
        // The two kinds of database keep their catalogue in different places. In either, an
        // unknown table yields no row and so answers false, the same as an unknown column.
        if (!d.isEmbedded()) {
            found = !d.open(server, {table, column}).eof();
        } else {
            // Must live until the query below has run: it marks the statement as meant for the
            // embedded files alone.
            Database::EmbeddedOnly catalogue(d);
            found = !d.open(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                            {table, column})
                         .eof();
        }
        scope.line(114);
    });
    return found;
}

}  // namespace tablora
