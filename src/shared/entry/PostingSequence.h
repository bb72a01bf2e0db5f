#pragma once
#include "platform/Refusal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace tablora {

class EntryLines;
struct EntryLine;

// A step that may stop a save: it returns why (or throws it), and the save
// sequence tells it after the rollback. An empty Refusal lets the save go on.
using PostingStep = std::function<Refusal()>;

// What a window checks when it loads its document (the patient still
// chargeable, the bill open, the account found, the credit limit, the request
// still pending), declared once as one list: the load runs it and tells the
// first refusal, and the save runs the same list again under its lock.
using DocumentChecks = std::vector<PostingStep>;
// The first refusal of the checks, in their order; empty when all pass.
Refusal firstRefusal(const DocumentChecks& checks);
// A window's load runs its checks: false, after telling the first refusal,
// when one refuses the load.
bool loadPasses(const DocumentChecks& checks);

// The stock a save issues from or takes back into: its lines, where the
// window works (a line stocked elsewhere says where), and which lines count.
// The save holds their rows first, so two saves of the same items never wait
// on each other in a circle, whatever order their grids hold.
struct SavedStock {
    const EntryLines* lines = nullptr;
    QString locationId;
    std::function<bool(const EntryLine&)> counts;
    // Where the site forbids issuing beyond the stock: the on-hand held must
    // cover the counted lines together, checked after the load checks.
    bool mustCover = false;
    // The post searches each line's item there: the items are read with the stock.
    bool postSearchesItems = true;
};

// What one kind of document does inside the save every posting window runs.
struct PostingSteps {
    // Takes, first under the lock, the rows other saves post against too (an
    // account whose credit the checks read): on the server a second save of
    // the same rows waits here until this one ends, and then reads afresh.
    std::function<void()> lock;
    // The stock of its lines, held before the lock: every save holds the
    // stock first, then what only its kind takes.
    SavedStock stock;
    // The window's load checks, run again under the unit of work's lock:
    // another workstation may have posted, closed or sold it since the load.
    DocumentChecks loadChecks;
    // Takes the document's number after the checks held the patient, before
    // the post touches the earlier document's rows, when a line is to post
    // (the order of tables in Database.h); the posting's own take stays for a
    // save without this step.
    std::function<void()> number;
    // What only the save checks under the lock, after them (the stock where
    // the site forbids issuing beyond it, the rows a quantity check locks).
    std::vector<PostingStep> rechecks;
    // Writes the lines (stock card, numbers, state changes).
    PostingStep post;
    // Whether post() wrote any line; without it a save that went through posted.
    std::function<bool()> postedAny;
    // The print buffer and the audit line of what was posted, before the commit.
    std::function<void()> record;
    // Takes the grid's posted marks back when the save does not land.
    std::function<void()> undoMarks;
    // A save that posted no line still commits what it changed (revoked
    // requests, discontinued orders); otherwise it writes nothing.
    bool commitWithoutLines = false;
};

enum class PostingResult { Refused, NothingPosted, Posted };

// The one save sequence: opens the unit of work, holds the stock, takes its
// lock, runs the load checks, takes the number, runs the re-checks, posts,
// records and commits. A refusal rolls back, takes the marks back and only
// then is told; an error rolls back, takes the marks back and passes on to
// runSave / keepWorkOnFailure.
PostingResult runPosting(const PostingSteps& steps);

// The on-hand of each item at each location (keys: item code, location),
// read and held until the save ends; by location, then item.
using OnHand = QHash<QString, QHash<QString, double>>;
OnHand holdStock(const QList<QVariantList>& itemsAt);
// The on-hand of every counted line's item where the line is stocked (its
// own pharmacy, else the window's), held; where `mustCover`, whether it
// covers the quantities of its lines there together, else which line it no
// longer covers.
Refusal holdSavedStock(const SavedStock& stock);
// Reads the items of the counted lines where each is stocked, in one statement
// per location, so that inside the open ReadOnce scope each line's search of
// its item is answered from memory.
void readSavedItems(const SavedStock& stock);
// Why the line's quantity does not fit the on-hand; empty when it does.
Refusal stockShortOf(const EntryLine& line, double onHand);
// A complete line a posting cannot post, its item no longer kept at the
// location: the whole save stops and names the line, which stays in the list.
Refusal lineNotKept(int row, const EntryLine& line);

}  // namespace tablora
