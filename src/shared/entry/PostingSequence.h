#pragma once
#include "platform/Refusal.h"

#include <QString>

#include <functional>
#include <vector>

namespace tablora {

class EntryLines;
struct EntryLine;

// A step that may stop a save: it returns why (or throws it), and the save
// sequence tells it after the rollback. An empty Refusal lets the save go on.
using PostingStep = std::function<Refusal()>;

// What one kind of document does inside the save every posting window runs.
struct PostingSteps {
    // What the window checked at load, checked again under the unit of work's
    // lock: another workstation may have posted, closed or sold it since.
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

// The one save sequence: opens the unit of work, runs the re-checks, posts,
// records and commits. A refusal rolls back, takes the marks back and only
// then is told; an error rolls back, takes the marks back and passes on to
// runSave / keepWorkOnFailure.
PostingResult runPosting(const PostingSteps& steps);

// Where the site forbids issuing beyond the stock: the on-hand of every
// counted line's item, read again under the lock at the location, covers the
// quantities of its lines together; else which line it no longer covers.
Refusal stockStillCovers(const EntryLines& lines, const QString& locationId,
                         const std::function<bool(const EntryLine&)>& counts);
// Why the line's quantity does not fit the on-hand; empty when it does.
Refusal stockShortOf(const EntryLine& line, double onHand);

}  // namespace tablora
