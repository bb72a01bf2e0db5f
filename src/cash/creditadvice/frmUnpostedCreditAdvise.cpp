#include "cash/creditadvice/frmUnpostedCreditAdvise.h"
#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportService.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

QString creditSlipRemarks() {
    if (gClientCode != QLatin1String("LOBIX")) return QString();
    QString remarks;
    while (remarks.isEmpty()) remarks = Prompt::input(QStringLiteral("Enter Remarks: "), QStringLiteral("Remarks"));
    return remarks;
}

bool printCreditSlip(const QString& orNumber, const QString& adviseNo, const QString& remarks) {
    if (!isSaveInStockcard(orNumber, adviseNo)) {
        Prompt::message(QStringLiteral("Not successfully saved. pls check the encoded data."),
                        QStringLiteral("Message"), Prompt::Icon::Critical);
        return false;
    }
    PrintCashCMSlip(orNumber, adviseNo, remarks);
    return true;
}

frmUnpostedCreditAdvise::frmUnpostedCreditAdvise(QString orNumber, QString itemId, QWidget* parent)
    : QDialog(parent), m_orNumber(std::move(orNumber)), m_itemId(std::move(itemId)) {
    setObjectName(QStringLiteral("frmUnpostedCreditAdvise"));
    setWindowTitle(QStringLiteral("Unposted Credit Advise"));
    auto* layout = new QVBoxLayout(this);
    fgList = new FlexGrid(this);
    fgList->setObjectName(QStringLiteral("fgList"));
    fgList->setFiguresShownWhole();
    layout->addWidget(fgList, 1);
    cmdReprint = new QPushButton(QStringLiteral("Reprint Credit Advise"), this);
    cmdReprint->setObjectName(QStringLiteral("cmdReprint"));
    cmdReprint->setAutoDefault(false);
    layout->addWidget(cmdReprint, 0, Qt::AlignHCenter);
    resize(480, 310);
    const auto reprint = [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmUnpostedCreditAdvise.cmdReprint_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdReprint_Click();
        });
    };
    connect(cmdReprint, &QPushButton::clicked, this, reprint);
    connect(fgList, &FlexGrid::DblClick, this, reprint);
    reportAndEnd(QStringLiteral("prjTablora.frmUnpostedCreditAdvise.Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        Form_Load();
    });
}

void frmUnpostedCreditAdvise::Form_Load() {
    if (m_orNumber.isEmpty()) {
        Prompt::message(QStringLiteral("Receipt number is required."), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        return;
    }
    // The user's full name, empty when the user is not found.
    const QString user = sqlConcat({QStringLiteral("ISNULL(c.LastName, '')"), QStringLiteral("', '"),
                                    QStringLiteral("ISNULL(c.FirstName, '')"), QStringLiteral("' '"),
                                    QStringLiteral("ISNULL(c.MiddleName, '')")});
    QString sql = QStringLiteral(
                      "SELECT DISTINCT a.TransDate AS transdate, a.ORNumber AS ornumber, a.AdviseNo AS adviseno, "
                      "a.ItemID AS itemid, "
                      "ISNULL(b.ItemName, '') AS itemname, a.UnitPrice, a.Quantity AS quantity, a.Amount, "
                      "CASE WHEN c.EmployeeID IS NULL THEN '' ELSE ") +
                  user +
                  QStringLiteral(
                      " END AS clsCurrentUser "
                      "FROM BILLING..tbCashCreditAdvise a LEFT JOIN tbInvMaster b ON a.ItemID = b.ItemID "
                      "LEFT JOIN PASSWORD..tbPasswordMaster c ON a.userid = c.EmployeeID WHERE a.ORNumber = %1")
                      .arg(textKey());
    QVariantList params{m_orNumber};
    if (!m_itemId.isEmpty()) {
        sql += QStringLiteral(" AND a.ItemID = %1").arg(textKey());
        params << m_itemId;
    }
    Recordset rs = db().open(sql, params);
    const QStringList names{"transdate", "ornumber", "adviseno", "itemid",        "itemname",
                            "UnitPrice", "quantity", "Amount",   "clsCurrentUser"};
    fgList->setCols(names.size());
    fgList->setRows(1);
    fgList->setFormatString(names.join(QStringLiteral("|")));
    // The price and amount as the server writes money as text: two decimals, whatever the files hold.
    const QStringList money{"UnitPrice", "Amount"};
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList cells;
        for (const QString& n : names) {
            const QVariant v = rs.value(n);
            cells << (money.contains(n) && !v.isNull() ? twoDecimalText(v.toDouble()) : rs.text(n));
        }
        fgList->AddItem(cells.join(u'\t'));
    }
    if (fgList->Rows() > 1) fgList->setRow(1);
}

void frmUnpostedCreditAdvise::cmdReprint_Click() {
    const QString adviseNo = fgList->Rows() > 1 ? fgList->TextMatrix(fgList->Row(), 2).trimmed() : QString();
    const QString remarks = creditSlipRemarks();
    printOrTell(QStringLiteral("credit advice"), [&] { printCreditSlip(m_orNumber.trimmed(), adviseNo, remarks); });
}

bool frmUnpostedCreditAdvise::open(const QMap<QString, QString>& properties) {
    frmUnpostedCreditAdvise window(properties.value(QStringLiteral("ORNumber")),
                                   properties.value(QStringLiteral("ItemID")));
    Prompt::exec(&window);
    return true;
}

}  // namespace tablora
