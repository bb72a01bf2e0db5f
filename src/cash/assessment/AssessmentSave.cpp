/*
 * Turns the entry lines of a cash assessment into saved values, gives the assessment its number,
 * and writes the lines to the database and the print buffer. assessmentLine and preNumberedLine
 * build the values for the two kinds of save, a Take function yields the number, and
 * StoreAssessment writes both. Number and rows belong in one open unit of work: the counter row
 * locked by taking a number makes other saves wait their turn. The procedure stores only part of a
 * line, so the rest is written afterwards on the rows it made, matched to the lines by position.
 */
#include "cash/assessment/AssessmentSave.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"
#include "platform/Refusal.h"
#include "shared/entry/EntryLine.h"
#include "suite/StockCardLine.h"

#include <functional>

namespace tablora {

namespace {
using Option = DiscountChoice::Option;
// The first two letters double as the discount type: GetRowDiscountInfo cuts "CF" from this name,
// so a new wording must keep them in front.
const QString kSeniorName = QStringLiteral("CF-SENIOR CITIZENS DISCOUNT");
const QString kCash = QStringLiteral("CASH");

const QString kSlipExists = QStringLiteral("Cash slip number already exists! Please check your series number.");

// Held under the save: no other save stores the number before this one ends.
bool assessmentStored(const QString& refNum, const QString& also = {}) {
    return !db().openHeld(QStringLiteral("SELECT TOP 1 RefNum FROM ") +
                              heldTable(QStringLiteral("BILLING..tbCashAssessment")) +
                              QStringLiteral(" WHERE RefNum = CAST(? AS VARCHAR(100))") + also,
                          {refNum})
                .eof();
}

// The highest numeric suffix of the stored numbers plus one; 1 when none is numeric.
qint64 nextFromStoredNumbers() {
    Recordset rs = db().openHeld(QStringLiteral("SELECT RefNum FROM ") +
                                 heldTable(QStringLiteral("BILLING..tbCashAssessment")) +
                                 QStringLiteral(" WHERE LEN(RefNum) > 2"));
    qint64 highest = 0;
    for (; !rs.eof(); rs.MoveNext()) {
        bool ok = false;
        // Drops the two-character prefix whatever it is: "PH000041" and "SU41" both give 41, so
        // either leads to 42. A suffix with letters, or too long for 64 bits, fails the conversion
        // and is passed over.
        const qint64 n = rs.text(QStringLiteral("RefNum")).mid(2).toLongLong(&ok);
        if (ok && n > highest) highest = n;
    }
    return highest + 1;
}

// Maps one saved line to the print buffer. Two prices go along, the one the save charges and the
// one the entry line showed: at site KEJ with a fixed price of 10 and a shown price of 12,
// unitPrice is 10 and origUnitPrice 12.
ChargeLine chargeLine(const QString& refNum, const AssessmentHeader& header, const AssessmentLine& l) {
    ChargeLine c;
    // One key for the buffer: the signed-in user, the customer "CASH" and the number.
    c.owner = gUserCode;
    c.refNum = refNum;
    c.description = l.description + u' ' + l.generic;
    c.quantity = plainNumber(ValOrZero(l.quantityText));
    // The slips read the buffer's amount as the gross and its net amount as what is due.
    c.amount = l.gross;
    c.idNum = kCash;
    c.itemId = l.item;
    c.unitPrice = l.unitPrice.toDouble();
    c.discount = l.discount;
    c.discountType = l.discountType;
    c.discountPercentage = l.discountRate;
    c.vatExempt = l.vatExempt;
    c.mdrp = l.mdrp;
    c.scPwdId = header.scPwdId;
    c.s2Id = header.s2Id;
    c.taxableAmount = l.taxable;
    c.vatAmount = l.vat;
    c.origUnitPrice = l.shownUnitPrice.toDouble();
    c.netAmount = l.netAmount;
    return c;
}

// Runs once for each line. The card number and type go out blank on a line without a
// manufacturer's discount. The rate is sent as a 16-bit whole number here; completeRows writes the
// full one when follow-ups are asked for.
void globalAssess(const QString& refNum, const AssessmentHeader& h, const AssessmentLine& l) {
    db().callNamed(QStringLiteral("Pharma_GlobalAssess"),
                   {{QStringLiteral("@REFNUM"), refNum},
                    {QStringLiteral("@NAME"), h.name},
                    {QStringLiteral("@ITEMID"), l.item},
                    {QStringLiteral("@REVENUEID"), QStringLiteral("PH")},
                    {QStringLiteral("@QUANTITY"), ValOrZero(l.quantityText)},
                    {QStringLiteral("@AMOUNT"), l.amount},
                    {QStringLiteral("@DEPARTMENTID"), QString()},
                    {QStringLiteral("@USERID"), h.userId},
                    {QStringLiteral("@IDNUM"), h.idNum},
                    {QStringLiteral("@HOSPNUM"), h.hospNum},
                    {QStringLiteral("@DOCTORID"), h.doctorId},
                    {QStringLiteral("@UNITPRICE"), l.unitPrice.toDouble()},
                    {QStringLiteral("@DISCOUNT"), l.discount},
                    {QStringLiteral("@DISCOUNTTYPE"), l.discountType},
                    {QStringLiteral("@DISCOUNTNAME"), l.discountName},
                    {QStringLiteral("@CHECKERID"), h.checkerId},
                    {QStringLiteral("@SCNUMBER"), h.scNumber},
                    {QStringLiteral("@CARDNUM"), l.cardDiscount != 0 ? h.cardNum : QString()},
                    {QStringLiteral("@SHIFT"), h.shift},
                    {QStringLiteral("@CARDTYPEID"), l.cardDiscount != 0 ? h.cardTypeId : QString()},
                    {QStringLiteral("@CARDDISCOUNT"), l.cardDiscount},
                    {QStringLiteral("@CASHPRICE"), 0},
                    {QStringLiteral("@MDRP"), l.fixedPrice.toDouble()},
                    {QStringLiteral("@VARNELO"), h.varnelo},
                    {QStringLiteral("@GSISNUMBER"), h.gsisNumber},
                    {QStringLiteral("@LOCATIONID"), QString()},
                    {QStringLiteral("@DISCOUNTRATE"), l.storedRate}});
}

// The rows the procedure just stored for the lines, oldest first: the newest under the number, which this save
// holds, one per line, so two lines of one item each get their own values.
QList<qint64> storedRows(const QString& refNum, qsizetype lines) {
    // Stopping at the line count leaves out older rows under the same number: with three lines and
    // rows 5 to 9 it collects 9, 8, 7, which the return turns round to 7, 8, 9.
    QList<qint64> newestFirst;
    for (Recordset rs = db().open(QStringLiteral("SELECT AssessmentID FROM BILLING..tbCashAssessment WHERE RefNum = %1 "
                                                 "ORDER BY AssessmentID DESC")
                                      .arg(textKey()),
                                  {refNum});
         !rs.eof() && newestFirst.size() < lines; rs.MoveNext())
        newestFirst << rs.value(QStringLiteral("AssessmentID")).toLongLong();
    return {newestFirst.rbegin(), newestFirst.rend()};
}

// "CASE AssessmentID WHEN ? THEN ? ... END" of each row's value.
QString eachRows(const QList<qint64>& rows, const std::function<QVariant(qsizetype)>& valueOf, QVariantList& values) {
    // Rows 7 and 8 give "CASE AssessmentID WHEN ? THEN ? WHEN ? THEN ? END" and append 7, its
    // value, 8, its value. There is no ELSE, so a row not listed would get NULL; the WHERE in
    // completeRows keeps such rows out of the update.
    QString sql = QStringLiteral("CASE AssessmentID");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        sql += QStringLiteral(" WHEN ? THEN ?");
        values << rows.at(i) << valueOf(i);
    }
    return sql + QStringLiteral(" END");
}

// What the procedure does not take, written on the stored rows of the lines (row i is line i's) in one statement.
void completeRows(const QList<qint64>& rows, const QList<const AssessmentLine*>& lines) {
    const auto line = [&](qsizetype i) -> const AssessmentLine& { return *lines.at(i); };
    QVariantList values;
    // One after another: each CASE's values follow those before it.
    QString sql = QStringLiteral("UPDATE BILLING..tbCashAssessment SET DiscountType = ");
    sql += eachRows(
        rows, [&](qsizetype i) { return QVariant(line(i).discountType); }, values);
    sql += QStringLiteral(", DiscountRate = ");
    sql += eachRows(
        rows, [&](qsizetype i) { return QVariant(line(i).discountRate); }, values);
    sql += QStringLiteral(", TaxableAmount = ");
    sql += eachRows(
        rows, [&](qsizetype i) { return QVariant(line(i).taxable); }, values);
    sql += QStringLiteral(", VatAmount = ");
    sql += eachRows(
        rows, [&](qsizetype i) { return QVariant(line(i).vat); }, values);
    // Only exempt rows are named. The others keep the VATExempt they have through the ELSE, and
    // with no exempt row the whole clause is dropped, since an empty IN list is not valid SQL.
    QVariantList exempt;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (line(i).vatExempt) exempt << rows.at(i);
    if (!exempt.isEmpty()) {
        sql += QStringLiteral(", VATExempt = CASE WHEN AssessmentID IN (") + sqlPlaceholders(exempt.size()) +
               QStringLiteral(") THEN 1 ELSE VATExempt END");
        values += exempt;
    }
    sql += QStringLiteral(" WHERE AssessmentID IN (") + sqlPlaceholders(rows.size()) + QStringLiteral(")");
    for (qint64 row : rows) values << row;
    db().execute(sql, values);
}

// Completes every stored line of the document, the newest rows being the last lines'.
void completeStoredLines(const QString& refNum, const QVector<AssessmentLine>& lines) {
    const QList<qint64> rows = storedRows(refNum, lines.size());
    QList<const AssessmentLine*> of;
    // Lines the two lists up from the end when fewer rows than lines came back: with five lines
    // and three rows, i starts at 2 and the rows go to the last three lines. storedRows never
    // returns more rows than lines, so i cannot start below 0.
    for (qsizetype i = lines.size() - rows.size(); i < lines.size(); ++i) of << &lines.at(i);
    // The server takes at most 2,100 values in one statement: ten a line at most.
    constexpr qsizetype kLinesPerStatement = 150;
    // Both lists are cut at the same offset, so row i stays line i's in each batch; 200 lines go
    // as 150 and 50. Without rows the loop does not run and no statement is sent.
    for (qsizetype from = 0; from < rows.size(); from += kLinesPerStatement)
        completeRows(rows.mid(from, kLinesPerStatement), of.mid(from, kLinesPerStatement));
}

// The values every save takes from the line the same way.
AssessmentLine commonValues(const EntryLine& line) {
    // Amounts not yet computed count as 0, and a quantity not entered stays an empty text. What is
    // not set here keeps its default until the caller fills it.
    AssessmentLine l;
    l.item = line.itemCode;
    l.quantityText = line.issued ? plainNumber(*line.issued) : QString();
    l.description = line.itemCode.trimmed() + QStringLiteral(" - ") + line.description;
    l.generic = line.genericName;
    l.cardDiscount = GetCardInfo(line);
    l.fixedPrice = line.sale.fixedPrice;
    l.gross = line.sale.gross.value_or(0);
    l.netAmount = line.sale.amount.value_or(0);
    return l;
}
}  // namespace

// The type is settled last, since it is cut from the name or written from the rate. Later steps
// override earlier ones: at NUGE the rate replaces the two letters, and switch 13 replaces both.
RowDiscount GetRowDiscountInfo(const EntryLine& line, const DiscountChoice& choice, const AssessmentRules& rules) {
    RowDiscount d;
    const double rateBox = percentOf(choice.rateText);
    if (rules.employeeDiscount) {
        d.amount = line.markupOut.value_or(0);
        d.name = rules.employeeClass;
    } else {
        d.amount = line.sale.discount.value_or(0);
    }
    // With no option chosen the rate stays 0 and an employee class set above remains the name,
    // except at KEJ. Every other path through here replaces the name.
    if (choice.optionLayout) {
        if (choice.option == Option::SeniorCitizen) {
            d.name = kSeniorName;
            d.rate = rules.seniorRate;
        } else if (choice.option == Option::Others) {
            d.name = choice.othersText.trimmed();
            d.rate = rateBox;
        } else if (rules.site == QLatin1String("KEJ")) {
            d.name.clear();
        }
    } else {
        d.rate = choice.typeA ? percentOf(choice.percentText) : 0;
        d.name = choice.typeA ? choice.classText : QString();
    }
    const bool senior = choice.optionLayout && choice.option == Option::SeniorCitizen;
    // At KEJ a line with a fixed price keeps its discount amount and name but carries no rate,
    // unless the discount is the senior citizen's.
    if (rules.site == QLatin1String("KEJ") && !line.sale.fixedPrice.isZero() && !senior) d.rate = 0;
    d.type = d.name.left(2);
    if (rules.site == QLatin1String("NUGE")) d.type = plainNumber(d.rate);
    // Here the type comes from the chosen control and not from d.name, so the employee class does
    // not show in it. In the class layout the class text counts even when typeA is off.
    if (rules.switch13) {
        if (!choice.optionLayout)
            d.type = choice.classText.trimmed().left(2);
        else if (senior)
            d.type = QStringLiteral("CF");
        else if (choice.option == Option::Others)
            d.type = choice.othersText.trimmed().left(2);
        else
            d.type.clear();
    }
    return d;
}

// Percentage and amount share one return value: a result of 5 does not tell which it was, and 0
// means the line has neither.
double GetCardInfo(const EntryLine& line) {
    if (line.sale.macDiscPercent != 0) return line.sale.macDiscPercent;
    return line.sale.macDiscAmount;
}

AssessmentLine assessmentLine(const EntryLine& line, const DiscountChoice& choice, const AssessmentRules& rules) {
    AssessmentLine l = commonValues(line);
    const SaleValues& s = line.sale;
    l.amount = Round2(rules.amountIsGross ? s.gross.value_or(0) : s.amount.value_or(0), choice.regularVat);
    l.unitPrice = rules.site == QLatin1String("KEJ") && s.fixedPrice > Currency() ? s.fixedPrice : s.sellingPrice;
    const RowDiscount d = GetRowDiscountInfo(line, choice, rules);
    l.discount = d.amount;
    l.discountName = d.name;
    l.discountType = d.type;
    l.discountRate = d.rate;
    l.storedRate = toInt16(d.rate);
    l.vatExempt = s.vatExempt;
    l.mdrp = line.mdrp ? 1 : 0;
    // VAT is kept only while senior-citizen pricing is in force; the taxable amount is copied
    // either way.
    l.vat = rules.scPwd ? s.vat.value_or(0) : 0;
    l.taxable = s.taxable.value_or(0);
    l.shownUnitPrice = Currency::fromDouble(line.unitPrice.value_or(0));
    return l;
}

// The site rules play no part here. The discount type holds the percentage, so a senior rate of 20
// is stored as "20" where assessmentLine normally gives "CF". Rate, VAT, taxable amount and shown
// price keep their defaults.
AssessmentLine preNumberedLine(const EntryLine& line, const DiscountChoice& choice, double seniorRate) {
    AssessmentLine l = commonValues(line);
    l.amount = roundHalfEven(line.sale.amount.value_or(0), 2);
    l.unitPrice = Currency::fromDouble(roundHalfEven(line.sale.sellingPrice.toDouble(), 2));
    l.discount = line.sale.discount.value_or(0);
    if (choice.optionLayout && choice.option == Option::SeniorCitizen) {
        l.discountName = kSeniorName;
        l.discountType = plainNumber(seniorRate);
    } else if (!choice.optionLayout && choice.typeA) {
        l.discountName = choice.classText;
        l.discountType = choice.percentText;
    }
    return l;
}

QString preNumberText(qint64 number) {
    // Zeros are put in front and the last eight characters kept: 41 gives "PH00000041", 123456789
    // gives "PH23456789".
    return QStringLiteral("PH") + (QStringLiteral("00000000") + QString::number(number)).right(8);
}

qint64 currentPreNumber() {
    return db()
        .scalar(QStringLiteral("SELECT ISNULL(MAX(PreNumberAssessment), 0) FROM BILLING..tbAssessmentNum"))
        .toLongLong();
}

// The column picks which counter of the shared row is raised. A row made here starts all four at
// 0, which TakeAssessmentCounterNumber reads as never set.
Counter assessmentCounter(const QString& column) {
    return {QStringLiteral("BILLING..tbAssessmentNum"),
            column,
            {},
            {},
            QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment, CMAdviseNum, "
                           "CMNumber) SELECT 0, 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM BILLING..tbAssessmentNum)"),
            {}};
}

QString TakeAssessmentCounterNumber(const QString& prefix, int digits) {
    NumberSeries series;
    series.reserve = [&]() -> std::optional<QString> {
        std::optional<qint64> n = raiseCounter(assessmentCounter(QStringLiteral("assessmentnum")));
        if (*n < 1) {
            // A counter never set goes on after the numbers already stored; its row is locked by the raise.
            n = nextFromStoredNumbers();
            // The counter holds the number to hand out next: with 41 as the highest stored, 42 is
            // taken and 43 written.
            setCounter(assessmentCounter(QStringLiteral("assessmentnum")), *n + 1);
        }
        // Pads but never cuts: 41 at six digits gives "000041", while 1234567 keeps its seven
        // digits.
        return prefix + QString::number(*n).rightJustified(digits, u'0');
    };
    series.used = [](const QString& number) { return assessmentStored(number); };
    return takeNumber(series);
}

QString TakeAssessmentNumber(bool preNumbered) {
    if (!preNumbered) return TakeAssessmentCounterNumber(QStringLiteral("PH"), 6);
    // The pre-printed forms carry the number: a used one is refused, never skipped.
    NumberSeries series;
    series.reserve = []() -> std::optional<QString> {
        const qint64 n = *raiseCounter(assessmentCounter(QStringLiteral("PreNumberAssessment")));
        // A counter below 1 gives an empty number instead of "PH00000000"; unlike the regular
        // series, this one does not search the stored numbers for a start.
        return n < 1 ? QString() : preNumberText(n);
    };
    series.used = [](const QString& number) { return assessmentStored(number); };
    series.usedText = kSlipExists;
    series.title = QStringLiteral("Message");
    return takeNumber(series);
}

// The raised value is not used: the box supplies the number and the counter only moves on. The
// refusals come after the raise, so the caller's unit of work must be undone for the counter to
// stand where it was.
QString TakeBoxNumber(const QString& boxNumber) {
    // Raised first: on the server the counter row then stays locked, so two workstations check and store
    // one box number in turn.
    raiseCounter(assessmentCounter(QStringLiteral("PreNumberAssessment")));
    if (boxNumber.isEmpty())
        throw Refusal(QStringLiteral("The assessment number box is empty. Nothing was saved; press F1 to set the "
                                     "series number."),
                      QStringLiteral("Message"));
    if (CheckSlipExists(boxNumber)) throw Refusal(kSlipExists, QStringLiteral("Message"));
    return boxNumber;
}

bool CheckSlipExists(const QString& refNum) {
    return assessmentStored(refNum, QStringLiteral(" AND RevenueID = 'PH'"));
}

// followUps counts only together with store, while buffer works on its own, so the print buffer
// can be filled without storing the lines.
void StoreAssessment(const QString& refNum, const AssessmentHeader& header, const QVector<AssessmentLine>& lines,
                     bool store, bool followUps, bool buffer) {
    // A line the cashier's receipt could never post is refused before anything is written.
    for (const AssessmentLine& l : lines) StockCardLine::requireStockCardTakes(db(), l.item);
    if (buffer) ClearChargePrint(gUserCode, kCash, refNum, false);
    for (const AssessmentLine& l : lines) {
        if (store) globalAssess(refNum, header, l);
        if (buffer) AppendCharge(chargeLine(refNum, header, l));
    }
    // Waits until the whole loop is done, because rows are matched to lines by counting back from
    // the newest.
    if (store && followUps) completeStoredLines(refNum, lines);
}

}  // namespace tablora
