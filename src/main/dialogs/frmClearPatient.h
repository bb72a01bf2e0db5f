#pragma once
#include "main/dialogs/frmDischargeNotice.h"
#include "shared/entry/PostingSequence.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tablora {

// "Clear Patient": the discharge notice of one admission, and its clearance by the signed-in user.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmClearPatient(const NoticeAnnouncer& announcer, QWidget* parent = nullptr);

    QString IDNum;

    QLineEdit *txtSname = nullptr, *txtFname = nullptr, *txtMname = nullptr;
    QLineEdit *txtHospNo = nullptr, *txtAdmNo = nullptr, *txtAdmDate = nullptr, *txtRoomNo = nullptr,
              *txtDoctor = nullptr;
    QLineEdit *txtNoticeDate = nullptr, *txtOrderDate = nullptr, *txtDischargeNurse = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QLineEdit *txtClearedBy = nullptr, *txtClearDate = nullptr;
    QPlainTextEdit* txtClearRemarks = nullptr;
    QPushButton *cmdSave = nullptr, *cmdIgnore = nullptr;

    void Form_Load();
    void cmdSave_Click();
    // What the clearance relies on, checked again by its save under its unit
    // of work: the notice not cleared yet, no station return and no ward
    // request pending.
    DocumentChecks loadChecks() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool clearedElsewhere() const;
    PostingSteps clearance() const;

    NoticeAnnouncer m_announcer;
};

}  // namespace tablora
