#pragma once
#include "shared/PagedList.h"

#include <QDialog>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// What one search dialog differs in.
struct SearchDialogLook {
    QString objectName;
    int widthTwips = 0;
    int heightTwips = 0;
    QString searchLabel;
    QString dismissCaption;
    bool downMovesToList = false;
    int codeColumn = 0;  // the list's column that holds the code answered
    int headerRows = 0;  // rows the dialog puts above the search box
};

// The shell of the look-up dialogs: a search box and its "..." button, the
// paged list of matches, Select and a button that closes unanswered. A
// search of one match takes it as the exact one (blnExactMatch, SearchString).
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    bool blnExactMatch = false;
    QString SearchString;

    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    FlexGrid* grdLookup = nullptr;
    QPushButton* cmdSelect = nullptr;  // cmdOptions(1)
    QPushButton* cmdCancel = nullptr;  // cmdOptions(0)

    void cmdSearch_Click();
    void cmdSelect_Click();

protected:
    SearchDialog(const SearchDialogLook& look, QWidget* parent);

    // Clears the answer, shows SearchString and searches it.
    void startSearch();
    // Lists the matches of the text; a text too long to search lists none
    // and disables the list. False when nothing matched.
    bool listMatches(const QString& text);
    // The rows that match; like is the text's search pattern.
    virtual PagedQuery matches(const QString& text, const QString& like) = 0;
    virtual bool search(const QString& text) { return listMatches(text); }
    // After a search that listed the given number of rows.
    virtual void listed(int rows) { Q_UNUSED(rows) }
    // The row the user selected, before the dialog closes.
    virtual void chosen(int row) { Q_UNUSED(row) }
    void showEvent(QShowEvent* event) override;

    QGridLayout* m_layout = nullptr;
    PagedList* m_list = nullptr;
    QString m_chosen;  // the code the user selected; empty after each load

private:
    int m_codeColumn;
};

}  // namespace tablora
