// frmCommEntry: the discount switch, the price change and the typed quantity.
#include "app/clsPharmaSwitches.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "dispensing/GridCellEditor.h"
#include "dispensing/RequestGrid.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/frmOverQty.h"
#include "shared/frmOverStock.h"
#include "shared/frmPriceInOut.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

namespace {
QString handlerName(const char* name) { return QStringLiteral("prjTablora.frmCommEntry.") + QLatin1String(name); }

// A line whose amount is a price of its own (not cancelled, delayed or unresolved).
bool pricedRow(const FlexGrid& g, int row) {
    return !isCancelledRow(g, row) && !isDelayedRow(g, row) && !isGenericRow(g, row) &&
           isNumericText(g.TextMatrix(row, col::Amount)) && isNumericText(g.TextMatrix(row, col::SellPriceIn));
}

QString discounted(double base, double percent) { return twoDecimalText(roundHalfAway(base - base * percent / 100, 2)); }
}  // namespace

void frmCommEntry::writeAmount(int row, const QString& amount) {
    FlexGrid& g = *grdItemList;
    // A discounted line keeps its discount on the new amount.
    if (g.TextMatrix(row, col::Mark) == QLatin1String("*")) {
        g.setTextMatrix(row, col::OldAmount, amount);
        g.setTextMatrix(row, col::Amount, discounted(leadingNumber(amount), leadingNumber(txtDiscount->text())));
    } else {
        g.setTextMatrix(row, col::Amount, amount);
    }
}

void frmCommEntry::grdItemList_DblClick() {
    reportAndEnd(handlerName("grdItemList_DblClick"), [this](ErrorScope& s) {
        s.line(100);
        const int row = grdItemList->Row();
        if (row < 1) return;
        if (m_mouseCol == col::SCDiscount) switchSeniorDiscount(row);
        s.line(102);
        if (grdItemList->Col() == col::Amount && !BlankRow(*grdItemList, row) && gAllowPriceChange) changePrice(row);
    });
}

void frmCommEntry::switchSeniorDiscount(int row) {
    FlexGrid& g = *grdItemList;
    if (!pricedRow(g, row)) return;
    if (g.TextMatrix(row, col::Mark) != QLatin1String("*")) {
        const QString base = g.TextMatrix(row, col::Amount);
        g.setTextMatrix(row, col::OldAmount, base);
        g.setTextMatrix(row, col::Amount, discounted(leadingNumber(base), leadingNumber(txtDiscount->text())));
        setCellPicture(g, row, col::SCDiscount, CellPicture::DiscountOn);
        g.setTextMatrix(row, col::Mark, QStringLiteral("*"));
    } else {
        g.setTextMatrix(row, col::Amount, g.TextMatrix(row, col::OldAmount));
        setCellPicture(g, row, col::SCDiscount, CellPicture::DiscountOff);
        g.setTextMatrix(row, col::Mark, QString());
    }
    lblPatInfo[6]->setText(headerTotalText(g));
}

void frmCommEntry::changePrice(int row) {
    FlexGrid& g = *grdItemList;
    if (!pricedRow(g, row) || !isNumericText(g.TextMatrix(row, col::Issued))) return;
    frmPriceInOut dialog(this);
    dialog.ItemDesc = g.TextMatrix(row, col::Description);
    dialog.ItemQuantity = toInt16(leadingNumber(g.TextMatrix(row, col::Issued)));
    dialog.ItemPrice = leadingNumber(g.TextMatrix(row, col::SellPriceIn));
    dialog.NewItemPrice = leadingNumber(g.TextMatrix(row, col::LastUnitPrice));
    dialog.TotalAmount = leadingNumber(g.TextMatrix(row, col::Amount));
    Prompt::exec(&dialog);
    if (dialog.ItemPrice <= 0) return;
    const QString price = formatNumber(dialog.ItemPrice, QStringLiteral("#######0.00"));
    g.setTextMatrix(row, col::LastUnitPrice, price);
    // The next quantity commit prices from the changed unit price.
    g.setTextMatrix(row, col::SellPriceIn, price);
    writeAmount(row, formatNumber(dialog.TotalAmount, QStringLiteral("#######0.00")));
    lblPatInfo[6]->setText(TotalCharges(g));
}

void frmCommEntry::txtEntry_DblClick() {
    reportAndEnd(handlerName("txtEntry_DblClick"), [this](ErrorScope& s) {
        s.line(100);
        FlexGrid& g = *grdItemList;
        if (g.Col() != col::Issued) {
            cmdEntry_Click();
            return;
        }
        const int row = g.Row();
        const QString typed = txtEntry->text();
        const double q = leadingNumber(typed);
        s.line(102);
        if (q <= 0) return ShowInfo(QStringLiteral("Quantity is invalid."));
        if (GetInvSwitch(QStringLiteral("110")) && leadingNumber(g.TextMatrix(row, col::Requested)) < q)
            return ShowInfo(QStringLiteral("Quantity issued is greater then quantity requested. Transaction terminated."));
        if (HasFraction(typed.trimmed())) return ShowInfo(QStringLiteral("Invalid quantity because of the decimal."));
        s.line(104);
        bool accepted = true;
        bool overStockCancelled = false;
        QString choice;
        while (leadingNumber(g.TextMatrix(row, col::Stock)) < q) {
            if (gAllowZeroOnHand) {
                Prompt::message(QStringLiteral("Stock is not available to fill Prescription. Please enter quantity not "
                                               "greater than the stock onhand."),
                                QStringLiteral("MESSAGE"), Prompt::Icon::Information);
                return;
            }
            frmOverStock overStock(this);
            Prompt::exec(&overStock);
            choice = overStock.LogChoice;
            if (overStock.Choice == QLatin1String("2")) {
                const Substitution result = substituteDrug(row, q);
                if (result == Substitution::Cancelled) accepted = false;
                // A substitute is checked against its own stock in turn.
                if (result == Substitution::Done) continue;
            } else if (overStock.Choice == QLatin1String("X")) {
                accepted = false;
                overStockCancelled = true;
            }
            break;
        }
        s.line(106);
        const double unitPrice = leadingNumber(g.TextMatrix(row, col::SellPriceIn));
        if (!overStockCancelled && (q > 100 || q * unitPrice > 5000)) {
            frmOverQty overQty(this);
            overQty.DrugName = g.TextMatrix(row, col::Description);
            overQty.Quantity = q;
            overQty.UnitPrice = unitPrice;
            Prompt::exec(&overQty);
            if (overQty.Choice == 2) accepted = false;
        }
        s.line(108);
        if (accepted) {
            writeAmount(row, pricing().quantityAmount(g.TextMatrix(row, col::Code), g.TextMatrix(row, col::SellPriceIn), q));
            lblPatInfo[6]->setText(TotalCharges(g));
            g.setTextMatrix(row, col::Issued, typed);
        }
        g.setTextMatrix(row, col::OverStockChoice, choice);
        if (accepted) editor->acceptAndMoveRight();
    });
}

frmCommEntry::Substitution frmCommEntry::substituteDrug(int row, double q) {
    auto* list = dynamic_cast<DrugPickList*>(gDrugList);
    if (!list) throw AppError(91, QStringLiteral("frmCommEntry"), QStringLiteral("Object variable not set"));
    const QString code = list->ShowList();
    if (code.trimmed().isEmpty()) return Substitution::Cancelled;
    if (!searchDrug(code)) return Substitution::NotFound;
    FlexGrid& g = *grdItemList;
    fillDrugColumns(row, true);
    applyPrice(row, pricing().price(gDrug->Drug.DrugCode, DrugPrices::of(gDrug->Drug), q), -1);
    g.setCellBackColor(row, col::Code, systemColor(SystemColor::InfoBackground));
    return Substitution::Done;
}

}  // namespace tablora
