/*
 * Asks for the work shift and, at client QVX, for the checker, and gathers the reply in m_answer.
 * Form_Load picks the preset shift from an earlier manual change or from the clock. "Select" runs
 * cmdOk_Click, which fills the answer and accepts; done() then calls Form_Unload, which adds the
 * location and records it, so the answer is complete only after closing. The window itself leaves
 * the shift, checker and location globals alone: keepShiftAnswer copies the answer into them.
 */
#include "app/frmShift.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/clsShift.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tablora {

// A new run starts with no shift chosen.

namespace {

QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    // The selector carries the object name, so the title colour stays with this box and does not
    // spread to a group box nested in it.
    box->setStyleSheet(QStringLiteral("QGroupBox#%1::title { color: #800000; }").arg(name));
    return box;
}

// Hands back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

frmShift::frmShift(QWidget* parent, bool firstChoice) : QDialog(parent), m_firstChoice(firstChoice) {
    setObjectName(QStringLiteral("frmShift"));
    setWindowTitle(QStringLiteral("Shift Entry"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(windowFont());

    fraShift = frame(QStringLiteral("SHIFT"), QStringLiteral("fraShift"), this);
    auto* grid = new QGridLayout(fraShift);
    optFirst = named(new QRadioButton(QStringLiteral("&1st Shift"), fraShift), QStringLiteral("optFirst"));
    optSecond = named(new QRadioButton(QStringLiteral("&2nd Shift"), fraShift), QStringLiteral("optSecond"));
    optThird = named(new QRadioButton(QStringLiteral("&3rd Shift"), fraShift), QStringLiteral("optThird"));
    lblFirst = named(new QLabel(fraShift), QStringLiteral("lblFirst"));
    lblSecond = named(new QLabel(fraShift), QStringLiteral("lblSecond"));
    lblThird = named(new QLabel(fraShift), QStringLiteral("lblThird"));
    grid->addWidget(optFirst, 0, 0);
    grid->addWidget(lblFirst, 0, 1);
    grid->addWidget(optSecond, 1, 0);
    grid->addWidget(lblSecond, 1, 1);
    grid->addWidget(optThird, 2, 0);
    grid->addWidget(lblThird, 2, 1);
    fraMain = named(new QGroupBox(fraShift), QStringLiteral("fraMain"));
    auto* mainRow = new QHBoxLayout(fraMain);
    optMain[0] = named(new QRadioButton(QStringLiteral("Main"), fraMain), QStringLiteral("optMain_0"));
    optMain[1] = named(new QRadioButton(QStringLiteral("Satelite"), fraMain), QStringLiteral("optMain_1"));
    optMain[0]->setChecked(true);
    mainRow->addWidget(optMain[0]);
    mainRow->addWidget(optMain[1]);
    grid->addWidget(fraMain, 3, 0, 1, 2);
    // The user is not offered the location, yet the hidden buttons still hold it: Form_Load checks
    // the satellite one where it applies, and Form_Unload reads the choice back.
    fraMain->hide();
    // Own groups: the shifts and the location are separate choices, and a chosen shift cannot be cleared.
    auto* shifts = new QButtonGroup(this);
    for (QRadioButton* option : {optFirst, optSecond, optThird}) shifts->addButton(option);
    auto* location = new QButtonGroup(this);
    for (QRadioButton* option : optMain) location->addButton(option);

    cmdOk = named(new QPushButton(QStringLiteral("Select"), this), QStringLiteral("cmdOk"));
    // Enter presses this button wherever the key is not consumed first, which is why eventFilter
    // catches it in the two text boxes.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmShift::cmdOk_Click);

    fraChargeslip = frame(QStringLiteral("CHARGESLIP #"), QStringLiteral("fraChargeslip"), this);
    auto* slipRow = new QHBoxLayout(fraChargeslip);
    txtChargeslip = named(new QLineEdit(fraChargeslip), QStringLiteral("txtChargeslip"));
    txtChargeslip->setAlignment(Qt::AlignCenter);
    txtChargeslip->setMaxLength(10);
    slipRow->addWidget(txtChargeslip);

    fraChecker = frame(QStringLiteral("CHECKER"), QStringLiteral("fraChecker"), this);
    auto* checker = new QGridLayout(fraChecker);
    txtCheckerID = named(new QLineEdit(fraChecker), QStringLiteral("txtCheckerID"));
    txtCheckerID->setMaxLength(80);
    // The checker's code goes with every cash assessment of the shift.
    holdWidth(txtCheckerID, QStringLiteral("The checker's code"),
              {parameterWidth(QStringLiteral("Pharma_GlobalAssess"), QStringLiteral("@CHECKERID"))});
    cmdSearch = named(new QPushButton(fraChecker), QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setAutoDefault(false);
    connect(cmdSearch, &QPushButton::clicked, this, &frmShift::cmdSearch_Click);
    txtCheckerName = named(new QLineEdit(fraChecker), QStringLiteral("txtCheckerName"));
    txtCheckerName->setMaxLength(80);
    txtCheckerName->setReadOnly(true);
    checker->addWidget(txtCheckerID, 0, 0);
    checker->addWidget(cmdSearch, 0, 1);
    checker->addWidget(txtCheckerName, 1, 0, 1, 2);
    txtChargeslip->installEventFilter(this);
    txtCheckerID->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraShift);
    layout->addWidget(cmdOk, 0, Qt::AlignHCenter);
    layout->addWidget(fraChargeslip);
    layout->addWidget(fraChecker);
    setFixedWidth(twips(4200));
    Form_Load();
}

// In an exclusive group Qt ignores unchecking the checked button; checking another one is what
// releases it. A number outside 1 to 3 therefore leaves the present choice standing.
void frmShift::chooseShift(int shift) {
    optFirst->setChecked(shift == 1);
    optSecond->setChecked(shift == 2);
    optThird->setChecked(shift == 3);
}

// With auto-detection on, a detected shift 2 leaves only the second button enabled. With it off,
// the shift is merely preselected and the others stay open to choice.
void frmShift::markShift(int shift) {
    chooseShift(shift);
    if (!gAutoDetectShift) return;
    // Auto-detect: the detected shift is the only one to pick.
    optFirst->setEnabled(shift == 1);
    optSecond->setEnabled(shift == 2);
    optThird->setEnabled(shift == 3);
}

void frmShift::loadShiftNames() {
    Recordset rs = db().open(
        QStringLiteral("Select isnull(FirstShift, '') as FirstShift, isnull(SecondShift,'') as SecondShift, "
                       "isnull(ThirdShift,'') as ThirdShift from tbshiftdesc"));
    // Without a description row the three labels stay blank. Otherwise the first row is used, and
    // a null name shows as empty brackets.
    if (rs.eof()) return;
    lblFirst->setText(QStringLiteral("( ") + rs.text(QStringLiteral("FirstShift")) + QStringLiteral(" )"));
    lblSecond->setText(QStringLiteral("( ") + rs.text(QStringLiteral("SecondShift")) + QStringLiteral(" )"));
    lblThird->setText(QStringLiteral("( ") + rs.text(QStringLiteral("ThirdShift")) + QStringLiteral(" )"));
}

void keepShiftAnswer(const ShiftAnswer& answer) {
    gShift = answer.shift;
    // The flag is only ever raised here. A later answer without a change must not lower it, or
    // Form_Load would go back to the clock and drop the shift chosen by hand.
    if (answer.changed) gShiftChanged = true;
    gCheckerID = answer.checkerId;
    gCheckerName = answer.checkerName;
    gLocationID = answer.locationId;
}

void frmShift::Form_Load() {
    // The first shift is checked as a fallback, and then one of three cases applies. A shift
    // changed by hand is shown again without asking the clock; if the shift times cannot be had,
    // the first shift stays; otherwise the clock decides.
    m_answer.shift = gShift;
    optFirst->setChecked(true);
    loadShiftNames();
    if (gShiftChanged) {
        if (gShift >= 1 && gShift <= 3) chooseShift(gShift);
    } else if (!ShiftTimes().GetShiftTime()) {
        chooseShift(1);
    } else {
        // GetShiftTime in the condition above has to come before these reads. A shift whose hour
        // is 0 is not in use, and its button and label are hidden.
        const clsShift& times = ShiftTimes();
        optFirst->setVisible(times.FirstHour > 0);
        lblFirst->setVisible(times.FirstHour > 0);
        optSecond->setVisible(times.SecondHour > 0);
        lblSecond->setVisible(times.SecondHour > 0);
        optThird->setVisible(times.ThirdHour > 0);
        lblThird->setVisible(times.ThirdHour > 0);
        const int detected = times.DetectShift();
        // A result of 0 means no shift was detected; the preset choice then stays and no button is
        // disabled.
        if (detected > 0) markShift(detected);
    }
    const bool qvx = gClientCode == QLatin1String("QVX");
    // Only the site that numbers slips per user asks for the checker.
    fraChargeslip->setVisible(qvx);
    fraChargeslip->setEnabled(qvx);
    fraChecker->setVisible(qvx);
    if (qvx) txtChargeslip->setText(GetNextChargeSlipNumber());
    if (IsSatelliteLocation()) optMain[1]->setChecked(true);
    // Comes after all the showing and hiding, so the height fits the rows that are left; the width
    // is fixed by the constructor.
    adjustSize();
}

bool frmShift::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtChargeslip) {
                txtCheckerID->setFocus();
                // Consumed, because QDialog would otherwise answer Enter by pressing the default
                // button and accept the window too early.
                return true;
            }
            if (watched == txtCheckerID) {
                cmdSearch_Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmShift::cmdSearch_Click() {
    runUnhandled([this] {
        const QString code = txtCheckerID->text().trimmed();
        // A code that is found directly only fills in the name. Otherwise the list opens with that
        // code, and the pick is searched again so that gDispenser holds the picked person's code
        // and name. An empty pick changes neither box.
        if (gDispenser->Search(code)) {
            txtCheckerName->setText(gDispenser->DispenserName);
        } else {
            const QString picked = gDispenserList->ShowList(code);
            if (!picked.isEmpty() && gDispenser->Search(picked.trimmed())) {
                // The leading space is for display only as far as the code goes: cmdOk_Click trims
                // it off again.
                txtCheckerID->setText(QStringLiteral(" ") + gDispenser->Code);
                txtCheckerName->setText(QStringLiteral(" ") + gDispenser->DispenserName);
            }
        }
        cmdOk->setFocus();
    });
}

void frmShift::cmdOk_Click() {
    // The buttons exclude one another, so the order of the tests does not matter; 0 stands for
    // none checked.
    const qint16 chosen = optThird->isChecked() ? 3 : optSecond->isChecked() ? 2 : optFirst->isChecked() ? 1 : 0;
    // Each try answers afresh: an earlier try the window stayed open after leaves nothing behind.
    m_answer.shift = gShift;
    m_answer.changed = false;
    if (m_firstChoice) {
        // The first choice of a run replaces nothing, so it is taken without a question and not
        // marked as a change.
        m_answer.shift = chosen;
    } else if (chosen != gShift) {
        // With gShift 1 and the second button checked, Yes gives shift 2 and changed; No keeps
        // shift 1, and the click goes on to the checker all the same.
        if (Prompt::message(QStringLiteral("Are you sure to change the shift?"), QStringLiteral("Tablora"),
                            Prompt::Icon::Question, Prompt::Buttons::YesNo) == Prompt::Answer::Yes) {
            m_answer.changed = true;
            m_answer.shift = chosen;
        }
    }
    if (gClientCode == QLatin1String("QVX") && txtCheckerID->text().trimmed().isEmpty()) {
        Prompt::message(QStringLiteral("Please enter the Checker's UserID."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Information);
        txtCheckerID->setFocus();
        return;
    }
    // The code goes to every assessment of the shift as the program's own: it is checked here, where it is typed.
    if (!acceptTypedFields({heldField(txtCheckerID)})) {
        txtCheckerID->setFocus();
        return;
    }
    m_answer.checkerId = txtCheckerID->text().trimmed();
    m_answer.checkerName = typedLine(txtCheckerName->text());
    // accept() calls the virtual done(), which is where Form_Unload adds the location to the
    // answer. The early returns above skip it and leave the window open.
    QDialog::accept();
}

void frmShift::Form_Unload() {
    const bool satellite = !optMain[0]->isChecked();
    // Set before the read-only test, so the caller gets a location even when nothing is written.
    // The main location is 20 at every client; only the satellite number depends on the client.
    m_answer.locationId = !satellite                               ? QStringLiteral("20")
                          : gClientCode == QLatin1String("KOVIRA") ? QStringLiteral("256")
                                                                   : QStringLiteral("186");
    // A folder that cannot be written is only looked at: signing in writes nothing there.
    if (gDataReadOnly) return;
    runProgramWrite(QStringLiteral("prjTablora.frmShift.Form_Unload"),
                    QStringLiteral("This workstation's location was not recorded."),
                    [satellite] { db().call(QStringLiteral("Pharma_SaveComputerLocation"), {satellite ? 1 : 0}); });
}

void frmShift::done(int result) {
    // Hiding the dialog can bring a close event or another done() while this one is still running.
    // The flag turns the nested call away, so the location is recorded once per closing, and its
    // reset lets a window shown again be closed again.
    if (m_closing) return;
    m_closing = true;
    Form_Unload();
    QDialog::done(result);
    m_closing = false;
}

// A close request is let through only while done() is at work. The base class is not called, since
// QDialog would answer the event with reject().
void frmShift::closeEvent(QCloseEvent* event) {
    // No control box: only "Select" closes the window.
    if (!m_closing) event->ignore();
}

}  // namespace tablora
