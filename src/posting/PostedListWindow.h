#pragma once
#include "shared/PostedListLogic.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;
class Recordset;

// What the in-patient and out-patient lists of posted medicines share: the
// patient search, the header, the list and its totals, the senior-citizen
// status, the printed list and the reprints. The controls are built afresh
// at each opening; everything acts on the patient the last search loaded.
class PostedListWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QVector<QLabel*> lblPatInfo;
    FlexGrid* flexMSHList = nullptr;
    QLabel* lblTotalPosted = nullptr;
    QLabel* lblTotalReturn = nullptr;
    QLabel* lblAdjusted = nullptr;  // in-patient only
    QLabel* lblTotal = nullptr;
    QLabel* lblDiscount = nullptr;
    QCheckBox* chkSenior = nullptr;
    QFrame* fraSC = nullptr;
    QLineEdit* txtSCID = nullptr;
    QLineEdit* txtBookletNumber = nullptr;
    QPushButton* cmdUpdateSC = nullptr;
    QPushButton* cdmPrintPosted = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    void ClearGridList();
    void ClearAll();
    void ComputeTotals();
    void SCDiscounter(bool apply);
    // The patient the last successful search loaded ("" before one).
    QString LoadedPatient() const { return m_patientId; }

    void cmdFind_Click();
    void cmdPrint_Click();
    void cdmPrintPosted_Click();
    void cmdUpdateSC_Click();

protected:
    PostedListWindow(bool outPatient, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString location(const QString& procedure) const;
    // The opener's id and the remarks of the window's reprints, kept for the run.
    virtual QString& openingId() const = 0;
    virtual QString& remarks() const = 0;
    // Loads the patient into the header; false (and said) when not found.
    virtual bool loadPatient() = 0;
    // Shows what goes with the senior-citizen mark, whoever set it.
    virtual void senior(bool checked);
    virtual void afterPrintList() {}
    virtual void afterReprint() {}
    QString patientName() const;
    static void fitText(QWidget* box, const QString& sample);

    const bool m_outPatient;
    QString m_patientId;
    QString m_hospNum;
    // The shown rows' values, for the totals and the discount.
    QVector<PostedLine> m_lines;
    QGroupBox* fraPatInfo = nullptr;

private:
    void Form_Load();
    void fillList();
    void chkSenior_Click(bool checked);
    QLabel* amountLabel(bool alignRight);

    bool m_loaded = false;
    bool m_loadingSenior = false;
};

}  // namespace tablora
