#pragma once
#include <QByteArray>
#include <QString>

namespace tablora {

class ServerLink;

// A job the program gave up on while the print server held it (never let
// go, or let go without an answer): it is cancelled once the server answers,
// and only once the server's own record of it proves it this print's (its
// name, which carries a mark no other print shares, its user, and no more
// documents than were sent). A job that cannot be proven so is left alone.
// The list outlives the program: it is kept beside the settings
// (leftPrintJobsFile, the user's alone, never through a link, read whole or
// set aside and told) and settled at the next start and at the next print to
// that server.
struct LeftPrintJob {
    QByteArray server;  // as libcups names it
    int port = 0;
    QByteArray queue;
    int id = 0;  // 0: its making was not heard, it is found by its name
    QByteArray name;
    QByteArray user;
    int documents = 0;  // the most it may hold: 1 once its printout was begun
    QString printer;
    QString title;
    bool mayPrint = false;  // the release was sent: told as perhaps printed
};

// Keeps the job to cancel, in this run and in the file.
void keepLeftPrintJob(const LeftPrintJob& job);
// The jobs left on the link's server cancelled where proven this program's and not let go, while the link
// answers; those it could not settle stay for the next. What cannot be undone is told.
void settleLeftJobs(ServerLink& link);
// At the start: the jobs an earlier run left on every server, settled, and those that cannot be told.
void settleLeftPrintJobs();
// What the question at close says first of the jobs still to cancel; empty when none.
QString leftPrintJobsAtClose();
// The file they are kept in, beside the settings.
QString leftPrintJobsFile();

}  // namespace tablora
