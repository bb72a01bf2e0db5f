#include "app/UnsettledSave.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/PrivateFile.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/Settings.h"
#include "platform/UserFolders.h"
#include "suite/ConnectionSettings.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tablora {

QString SavedDocument::name() const {
    QString named = kind.isEmpty() ? QStringLiteral("a save") : kind;
    if (!party.isEmpty()) named += QStringLiteral(" for ") + party;
    if (!number.isEmpty()) named += QStringLiteral(", no. ") + number;
    return named;
}

QString SavedDocument::linesText() const {
    if (lines.isEmpty()) return {};
    return QStringLiteral("Its lines: ") + lines.join(QStringLiteral("; ")) + u'.' +
           (amount.isEmpty() ? QString() : QStringLiteral(" Total: ") + amount + u'.');
}

namespace {

class SaveDescriber : public QObject {
public:
    SaveDescriber(QWidget* window, std::function<SavedDocument()> describe)
        : QObject(window), m_describe(std::move(describe)) {}
    SavedDocument describe() const { return m_describe(); }

private:
    std::function<SavedDocument()> m_describe;
};

// The presses running, innermost last.
std::vector<PressedWork*> g_presses;

// A unit of work whose outcome stays unknown, and whose it is.
struct Unsettled {
    SaveMark mark;
    QString dataSource;
    bool persons = false;
    SavedDocument document;
    // This run's: the window whose Save was pressed, and how it offers its Save again.
    QPointer<QWidget> window;
    std::function<void()> keep;
    // The program's: its write, written again when found not stored.
    std::function<void()> again;
    AuditLine line;
    QString location;
    QString notDone;
    bool earlierRun = false;
    // Found not stored already (its link was lost): written again once the server answers.
    bool notStored = false;
    // Its entry in the file, once kept there, and the running copy that holds it (none: an older list's).
    QString keptId;
    QString copy;
    bool noted = false;
};

// The same unit of work: one written again has no mark of its own.
bool sameWork(const Unsettled& a, const Unsettled& b) {
    if (!a.keptId.isEmpty() || !b.keptId.isEmpty()) return a.keptId == b.keptId;
    return a.mark.key == b.mark.key && a.mark.number == b.mark.number;
}

std::vector<Unsettled> g_unsettled;

// Lives on a window whose save a lost COMMIT stored after all (or may have), until the window hides:
// meanwhile its entries are not saved again. Each window keeps its own. The main window holds no
// entries: what it acts on is listed afresh.
class StoredEntries : public QObject {
public:
    StoredEntries(QWidget* window, QString refused) : QObject(window), m_refused(std::move(refused)) {
        window->installEventFilter(this);
    }
    const QString& refused() const { return m_refused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Hide) deleteLater();
        return false;
    }

private:
    QString m_refused;
};
std::vector<QPointer<StoredEntries>> g_storedWindows;

void refuseSavesOn(QWidget* window, const QString& refused) {
    if (window && !window->inherits("QMainWindow")) g_storedWindows.emplace_back(new StoredEntries(window, refused));
}

// The server's clock as read at sign-in, carried on by a steady timer: a save in doubt is dated by the
// server, though it cannot be asked then.
struct ServerClock {
    QDateTime read;
    QElapsedTimer since;
};
std::optional<ServerClock> g_serverClock;

// This running copy: its id, and the lock it holds beside the list while it runs.
struct RunningCopy {
    QString id;
    std::unique_ptr<QLockFile> lock;
};
RunningCopy g_copy;

const ClearedWithRun g_unsettledCleared([] {
    g_unsettled.clear();
    for (const QPointer<StoredEntries>& stored : g_storedWindows) delete stored.data();
    g_storedWindows.clear();
    g_serverClock.reset();
    g_copy = {};
});

QString dataSourceOf(const Database& connection) {
    return ConnectionSettings::withoutPassword(connection.connectionString());
}

// --- the file: a person's save or the program's audit line left unsettled, until it is settled ---

// What an entry is: the closed set the program knows, written as fixed texts.
enum class KeptWork { PersonsSave, AuditLine };

QString textOf(KeptWork what) {
    return what == KeptWork::PersonsSave ? QStringLiteral("save") : QStringLiteral("audit line");
}

// The kind a text names; none for a text no kind is written as.
std::optional<KeptWork> keptWorkOf(const QString& text) {
    for (const KeptWork what : {KeptWork::PersonsSave, KeptWork::AuditLine})
        if (text == textOf(what)) return what;
    return std::nullopt;
}

QString thisCopy() {
    if (g_copy.id.isEmpty()) {
        g_copy.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        g_copy.lock = std::make_unique<QLockFile>(copyLockFile(g_copy.id));
        // Only a lock whose process is gone on this machine is stale: another workstation's never is.
        g_copy.lock->setStaleLockTime(0);
        if (g_copy.lock->tryLock(0)) makePrivateFile(copyLockFile(g_copy.id));
    }
    return g_copy.id;
}

enum class Holder { ThisCopy, AnotherCopy, None };

// Which running copy holds an entry: a copy whose lock is gone, or stale (its process ended on this
// machine), holds none.
Holder holderOf(const QString& copy) {
    if (copy.isEmpty()) return Holder::None;
    if (copy == g_copy.id) return Holder::ThisCopy;
    QLockFile other(copyLockFile(copy));
    other.setStaleLockTime(0);
    if (other.tryLock(0)) {
        other.unlock();
        return Holder::None;
    }
    return Holder::AnotherCopy;
}

QJsonObject toJson(const Unsettled& u) {
    QJsonObject o{{QStringLiteral("what"), textOf(u.persons ? KeptWork::PersonsSave : KeptWork::AuditLine)},
                  {QStringLiteral("id"), u.keptId},
                  {QStringLiteral("copy"), u.copy},
                  {QStringLiteral("dataSource"), u.dataSource}};
    if (!u.persons && u.notStored) {
        o.insert(QStringLiteral("notStored"), true);
    } else {
        o.insert(QStringLiteral("markKey"), u.mark.key);
        o.insert(QStringLiteral("saveNumber"), u.mark.number);
        o.insert(QStringLiteral("markStood"), u.mark.rowStood);
    }
    if (!u.persons) {
        o.insert(QStringLiteral("user"), u.line.user);
        o.insert(QStringLiteral("text"), u.line.text);
        o.insert(QStringLiteral("time"), u.line.time.toString(Qt::ISODate));
        o.insert(QStringLiteral("notDone"), u.notDone);
        return o;
    }
    const SavedDocument& d = u.document;
    o.insert(QStringLiteral("kind"), d.kind);
    o.insert(QStringLiteral("party"), d.party);
    o.insert(QStringLiteral("number"), d.number);
    o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(d.lines));
    o.insert(QStringLiteral("amount"), d.amount);
    o.insert(QStringLiteral("time"), d.time.toString(Qt::ISODate));
    o.insert(QStringLiteral("user"), d.user);
    return o;
}

// Reads an entry field by field: each present, of its type and in range; the first that is not says why.
class EntryReader {
public:
    explicit EntryReader(const QJsonObject& o) : m_o(o) {}
    const QString& why() const { return m_why; }
    bool has(const char* key) const { return m_o.contains(QLatin1String(key)); }

    QString text(const char* key, bool filled = false) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        const char* fault = v.isUndefined()                              ? "is missing"
                            : !v.isString()                              ? "is not a text"
                            : filled && v.toString().trimmed().isEmpty() ? "is empty"
                                                                         : nullptr;
        if (fault) return refused(key, fault, QString());
        return v.toString();
    }
    int whole(const char* key) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) return refused(key, "is missing", 0);
        // Exactly a whole number: never a text, nor 1.5 taken for 1.
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 1 || d > std::numeric_limits<int>::max() || d != std::floor(d))
            return refused(key, "is not a whole number from 1", 0);
        return int(d);
    }
    bool flag(const char* key, bool missing) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) return missing;
        if (!v.isBool()) return refused(key, "is not true or false", false);
        return v.toBool();
    }
    QStringList texts(const char* key) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (!v.isArray()) return refused(key, v.isUndefined() ? "is missing" : "is not a list", QStringList());
        QStringList all;
        for (const auto& item : v.toArray()) {
            if (!item.isString()) return refused(key, "holds what is not a text", QStringList());
            all << item.toString();
        }
        return all;
    }
    // An ISO time; empty: not known.
    QDateTime time(const char* key) {
        const QString t = text(key);
        const QDateTime when = QDateTime::fromString(t, Qt::ISODate);
        if (!t.isEmpty() && !when.isValid()) refuse(key, "is not a time");
        return when;
    }
    QString copy() {
        if (!has("copy")) return {};
        const QString id = text("copy");
        if (m_why.isEmpty() && QUuid::fromString(id).isNull()) refuse("copy", "names no running copy");
        return id;
    }

private:
    void refuse(const char* key, const char* what) {
        if (m_why.isEmpty()) m_why = QStringLiteral("its %1 %2").arg(QLatin1String(key), QLatin1String(what));
    }
    template <class T>
    T refused(const char* key, const char* what, T value) {
        refuse(key, what);
        return value;
    }
    QJsonObject m_o;
    QString m_why;
};

// The entry as kept; why it cannot be read otherwise. An entry is data: one that names a call (an
// older list's) is not read.
std::variant<Unsettled, QString> fromJson(const QJsonValue& value) {
    if (!value.isObject()) return QStringLiteral("it is not an entry");
    const QJsonObject o = value.toObject();
    EntryReader r(o);
    if (r.has("procedure"))
        return QStringLiteral("it names a call to the database, which Tablora never runs from a file");
    // An older list wrote no kind: its entries without a call are saves.
    const std::optional<KeptWork> what = r.has("what") ? keptWorkOf(r.text("what")) : KeptWork::PersonsSave;
    if (!r.why().isEmpty()) return r.why();
    if (!what) return QStringLiteral("it is of a kind Tablora does not know");
    Unsettled u;
    u.earlierRun = true;
    u.noted = true;
    u.persons = *what == KeptWork::PersonsSave;
    u.keptId = r.text("id", true);
    u.copy = r.copy();
    u.dataSource = r.text("dataSource", true);
    u.notStored = !u.persons && r.flag("notStored", false);
    if (!u.notStored) {
        u.mark.key = r.text("markKey", true);
        u.mark.number = r.whole("saveNumber");
        // An older list does not say: a later save of a connection found its row standing.
        u.mark.rowStood = r.flag("markStood", u.mark.number > 1);
    }
    if (!u.persons) {
        u.line = {r.text("user"), r.text("text"), r.time("time")};
        u.notDone = r.text("notDone");
    } else {
        SavedDocument& d = u.document;
        d.kind = r.text("kind");
        d.party = r.text("party");
        d.number = r.text("number");
        d.lines = r.texts("lines");
        d.amount = r.text("amount");
        d.time = r.time("time");
        d.user = r.text("user");
    }
    if (!r.why().isEmpty()) return r.why();
    return u;
}

// What could be read of a damaged list or entry, for whoever settles it on the server.
void legibleParts(const QJsonValue& value, QStringList& parts) {
    if (value.isArray()) {
        for (const auto& item : value.toArray()) legibleParts(item, parts);
        return;
    }
    if (!value.isObject()) return;
    const QJsonObject o = value.toObject();
    QStringList fields;
    for (const char* key : {"kind", "party", "number", "amount", "lines", "time", "user", "text", "procedure"}) {
        const QJsonValue v = o.value(QLatin1String(key));
        QString shown = v.isString()   ? v.toString().trimmed()
                        : v.isDouble() ? QString::number(v.toDouble())
                                       : QString();
        if (v.isArray())
            for (const auto& item : v.toArray())
                if (item.isString()) shown += (shown.isEmpty() ? QString() : QStringLiteral("; ")) + item.toString();
        if (!shown.isEmpty()) fields << QLatin1String(key) + QStringLiteral(": ") + shown;
    }
    if (!fields.isEmpty()) parts << fields.join(QStringLiteral(", "));
    for (const auto& inner : o)
        if (inner.isArray() || inner.isObject()) legibleParts(inner, parts);
}

QString legible(const QByteArray& bytes) {
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // An editor may have saved it in another encoding.
    if (doc.isNull() && (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))) {
        auto decode = QStringDecoder(QStringDecoder::Utf16);
        doc = QJsonDocument::fromJson(QString(decode(bytes)).toUtf8(), &error);
    }
    QStringList parts;
    legibleParts(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), parts);
    if (doc.isNull()) {
        // Cut short: the fields that are still whole.
        static const QRegularExpression field(
            QStringLiteral(R"re("(kind|party|number|amount|time|user|text|procedure)"\s*:\s*"([^"]*)")re"));
        QStringList fields;
        for (auto match = field.globalMatch(QString::fromUtf8(bytes)); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            fields << m.captured(1) + QStringLiteral(": ") + m.captured(2);
        }
        if (!fields.isEmpty()) parts << fields.join(QStringLiteral(", "));
    }
    return parts.isEmpty() ? QStringLiteral("nothing of it could be read")
                           : QStringLiteral("it reads ") + parts.join(QStringLiteral(" | "));
}

// A free name beside the list for what is set aside: it says so.
QString asideName() {
    for (int n = 1;; ++n) {
        const QString name = settingsFile(QStringLiteral("UnsettledSaves.unreadable-%1.json").arg(n));
        if (!QFileInfo::exists(name) && !isSymbolicLink(name)) return name;
    }
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

const QString kCheckOnServer = QStringLiteral(
    " Tablora settles nothing of it: check on the server whether it was stored before entering anything "
    "again, or ask IT to.");

void tellSetAside(const QString& path, const QString& why, const QString& aside, const QString& read) {
    Prompt::message(QStringLiteral("Tablora could not read its list of saves whose outcome was not known, %1: %2. "
                                   "It was set aside as %3, and %4.")
                            .arg(shown(path), why, shown(aside), read) +
                        kCheckOnServer,
                    kProgramTitle, Prompt::Icon::Exclamation);
}

// The list read whole, or why not. What cannot be read of it is set aside beside it and told first, so
// that nothing of it is ever written over, dropped or settled.
struct KeptList {
    std::vector<Unsettled> entries;
    QJsonArray kept;  // the entries as written
    QString error;
};

KeptList readList() {
    KeptList list;
    const QString path = unsettledSavesFile();
    const PrivateRead read = readPrivateFile(path);
    if (read.outcome == PrivateRead::Missing) return list;
    if (read.outcome != PrivateRead::Read) {
        list.error = read.error;
        return list;
    }
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isArray()) {
        const QString aside = asideName();
        if (!QFile::rename(path, aside)) {
            list.error = QStringLiteral("%1 cannot be read, and could not be set aside.").arg(shown(path));
            return list;
        }
        tellSetAside(path,
                     parsed.error != QJsonParseError::NoError ? QStringLiteral("it is not a list Tablora writes")
                                                              : QStringLiteral("it holds no list"),
                     aside, legible(read.bytes));
        return list;
    }
    QJsonArray unreadable;
    QStringList whys;
    for (const auto& value : doc.array()) {
        auto entry = fromJson(value);
        if (auto* u = std::get_if<Unsettled>(&entry)) {
            list.entries.push_back(std::move(*u));
            list.kept.append(value);
        } else {
            unreadable.append(value);
            whys << std::get<QString>(entry);
        }
    }
    if (unreadable.isEmpty()) return list;
    const QString aside = asideName();
    const QByteArray asideBytes = QJsonDocument(unreadable).toJson();
    QString error = writePrivateFile(aside, asideBytes);
    if (error.isEmpty())
        error = list.kept.isEmpty() ? removePrivateFile(path)
                                    : writePrivateFile(path, QJsonDocument(list.kept).toJson());
    if (!error.isEmpty()) {
        list.error = error;
        return list;
    }
    tellSetAside(path,
                 (unreadable.size() == 1 ? QStringLiteral("an entry of it cannot be read (")
                                         : QStringLiteral("entries of it cannot be read (")) +
                     whys.join(QStringLiteral("; ")) + u')',
                 aside, legible(asideBytes));
    return list;
}

// The file's error when it could not be written; empty once written.
QString writeList(const QJsonArray& kept) {
    const QString path = unsettledSavesFile();
    return kept.isEmpty() ? removePrivateFile(path) : writePrivateFile(path, QJsonDocument(kept).toJson());
}

// Two copies sharing the settings never write the list over each other's.
class ListLock {
public:
    ListLock() : m_lock(unsettledSavesFile() + QStringLiteral(".lock")) { m_held = m_lock.tryLock(10000); }
    bool held() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};

QString listBusy() {
    return QStringLiteral("%1 is being written by another Tablora with these settings.")
        .arg(shown(unsettledSavesFile()));
}

// What is kept in the file: a person's save, and the program's audit line.
bool outlivesTheProgram(const Unsettled& u) { return u.persons || !u.line.isEmpty(); }

// Told when the file could not keep it: it is not settled at the next start.
QString notNotedWords(const Unsettled& u, const QString& error) {
    const QString where = shown(unsettledSavesFile()) + QStringLiteral(" (") + error + u')';
    const QString ifClosed = QStringLiteral(". If Tablora is closed before the server can be reached, ");
    if (u.persons)
        return QStringLiteral("The save (") + u.document.name() +
               QStringLiteral(") could not be noted for the next start in ") + where + ifClosed +
               QStringLiteral("check on the server whether it was stored.");
    return QStringLiteral(
               "A write of Tablora's own whose outcome is not known could not be noted for the next "
               "start in ") +
           where + ifClosed + QStringLiteral("it may stay undone: ") + u.notDone;
}

void keepInFile(Unsettled& u) {
    if (!outlivesTheProgram(u)) return;
    u.keptId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    u.copy = thisCopy();
    const ListLock lock;
    KeptList list = lock.held() ? readList() : KeptList{{}, {}, listBusy()};
    if (list.error.isEmpty()) {
        list.kept.append(toJson(u));
        list.error = writeList(list.kept);
    }
    u.noted = list.error.isEmpty();
    if (!u.noted) Prompt::message(notNotedWords(u, list.error), kProgramTitle, Prompt::Icon::Exclamation);
}

// An entry that stays in the file would be settled and told again at the next start: the pharmacist is told
// it is this one, settled already.
void forgetInFile(const Unsettled& u) {
    if (!outlivesTheProgram(u) || !u.noted) return;
    const ListLock lock;
    KeptList list = lock.held() ? readList() : KeptList{{}, {}, listBusy()};
    if (list.error.isEmpty()) {
        QJsonArray kept;
        for (std::size_t i = 0; i < list.entries.size(); ++i)
            if (!sameWork(list.entries[i], u)) kept.append(list.kept[qsizetype(i)]);
        list.error = writeList(kept);
    }
    if (list.error.isEmpty()) return;
    const QString what = u.persons ? QStringLiteral("the save (") + u.document.name() + u')'
                                   : QStringLiteral("a write of its own");
    Prompt::message(QStringLiteral("Tablora could not take what it has just settled, ") + what +
                        QStringLiteral(", off its list in ") + shown(unsettledSavesFile()) + QStringLiteral(" (") +
                        list.error +
                        QStringLiteral("). If it tells of it again at the next start, it was settled already: do "
                                       "not enter it again, and ask IT to remove that file."),
                    kProgramTitle, Prompt::Icon::Exclamation);
}

// --- what is told ---

QString lostAsWords(const SavedDocument& d) {
    return QStringLiteral("The connection to the database server was lost as the save (") + d.name() +
           QStringLiteral(") was being stored");
}

// The server's time of the save, as its clock was read.
QString atTime(const SavedDocument& d) {
    return d.time.isValid() ? QStringLiteral(" at ") + d.time.toString(QStringLiteral("MM/dd/yyyy hh:mm")) : QString();
}

QString earlierRunWords(const SavedDocument& d) {
    return QStringLiteral("When Tablora was last closed, it was not known whether this save was stored: ") + d.name() +
           QStringLiteral(", saved by ") + d.user + atTime(d) + u'.';
}

QString withLines(const QString& start, const SavedDocument& d) {
    const QString lines = d.linesText();
    return lines.isEmpty() ? start : start + u' ' + lines;
}

// Nothing on the server says whether it was stored (its mark's row was removed): what to check.
QString cannotBeKnownWords(const SavedDocument& d) {
    return QStringLiteral(
               " Whether it was stored cannot be known: its mark on the server was removed. Check on the server "
               "whether ") +
           (d.party.isEmpty() ? QStringLiteral("it stands") : QStringLiteral("it stands for ") + d.party) +
           QStringLiteral(" before entering it again; it is not saved again from this window.");
}

void tellSaveSettled(const Unsettled& u, LostCommit outcome) {
    const SavedDocument& d = u.document;
    const QString lost = QStringLiteral("The save whose answer the connection lost (") + d.name() + u')';
    if (outcome == LostCommit::CannotBeKnown) {
        refuseSavesOn(u.window, QStringLiteral("It is not known whether this window's save was stored; it is not "
                                               "saved again. Check on the server, then close the window."));
        Prompt::message(withLines((u.earlierRun ? earlierRunWords(d) : lost + u'.') + cannotBeKnownWords(d), d),
                        kProgramTitle, Prompt::Icon::Exclamation);
        return;
    }
    if (outcome == LostCommit::Stored) {
        refuseSavesOn(u.window, QStringLiteral("This window's save was stored when the connection was lost; it is "
                                               "not saved again. Close the window to go on."));
        const QString stored = u.earlierRun ? earlierRunWords(d) + QStringLiteral(" It was stored on the server.")
                                            : lost + QStringLiteral(
                                                         " was stored on the server; its entries are not "
                                                         "saved again.");
        // A save without lines (a mark, a setting, a card type) has no slip.
        Prompt::message(stored + (d.lines.isEmpty() ? QStringLiteral(" Nothing of it was printed.")
                                                    : QStringLiteral(" Nothing of it was printed: reprint its slip "
                                                                     "from its list if it needs one.")),
                        kProgramTitle, Prompt::Icon::Information);
        return;
    }
    if (u.earlierRun || !u.window) {
        const QString start = u.earlierRun ? earlierRunWords(d) + QStringLiteral(" It was not stored: enter it again.")
                                           : lost + QStringLiteral(
                                                        " was not stored, and its window has been closed: "
                                                        "enter it again.");
        Prompt::message(withLines(start, d), kProgramTitle, Prompt::Icon::Exclamation);
        return;
    }
    Prompt::message(lost + QStringLiteral(" was not stored. Its entries are kept on its window; press Save there "
                                          "again."),
                    kProgramTitle, Prompt::Icon::Exclamation);
    if (u.keep) u.keep();
}

// A person's save is told; the program's audit line found not stored is written again, once, with its own
// time. Nothing else read from the file is written.
void actOnSettled(const Unsettled& u, LostCommit outcome) {
    if (u.persons)
        tellSaveSettled(u, outcome);
    else if (outcome == LostCommit::NotStored && !u.line.isEmpty())
        runAuditLine(u.notDone, u.line);
    else if (outcome == LostCommit::NotStored && u.again)
        runProgramWrite(u.location, u.notDone, u.again);
}

// Looks for each unit of work left unsettled on this connection's data source, and acts on those
// settled. While the server cannot be reached it stops at the first: each look would try to reach it.
void settleKnown() {
    if (!SessionLogin::activeDatabase()) return;
    Database& connection = *SessionLogin::activeDatabase();
    if (connection.transactionDepth() > 0) return;
    const QString source = dataSourceOf(connection);
    std::vector<std::pair<Unsettled, LostCommit>> settled;
    bool reached = true;
    for (auto it = g_unsettled.begin(); reached && it != g_unsettled.end();) {
        LostCommit outcome = LostCommit::Unknown;
        // A write found not stored waits for this connection's own lost COMMIT: nothing commits before it.
        if (it->dataSource == source && it->notStored && !connection.hasLostCommit()) {
            reached = !connection.linkLost();
            if (reached) outcome = LostCommit::NotStored;
        } else if (it->dataSource == source && !it->notStored) {
            outcome = connection.settleSave(it->mark);
            reached = outcome != LostCommit::Unknown || connection.markStillHeld();
        }
        if (outcome == LostCommit::Unknown) {
            ++it;
            continue;
        }
        settled.emplace_back(std::move(*it), outcome);
        it = g_unsettled.erase(it);
    }
    // A lost COMMIT of nobody's press (a print buffer's after its save) is settled without a word.
    if (reached && connection.hasLostCommit()) connection.settleLostCommit();
    for (const auto& [u, outcome] : settled) {
        actOnSettled(u, outcome);
        forgetInFile(u);
    }
}

// The connection opened again: what it left unsettled is looked for once the statement that opened
// it has run.
void settleWhenReached() {
    const Database* connection = SessionLogin::activeDatabase();
    if (connection && (!g_unsettled.empty() || connection->hasLostCommit())) settleKnown();
}

// Told once the action that opened it again has run: nobody reads a box in the middle of a statement.
void tellReopened() {
    QTimer::singleShot(0, qApp, [] {
        Prompt::message(QStringLiteral("The connection to the database server was lost; Tablora opened it again."),
                        kProgramTitle, Prompt::Icon::Information);
        ignoreErrors(settleWhenReached);
    });
}

// The window's own describer: a window parented to another is a window of its own, with its own.
const SaveDescriber* describerOf(const QWidget& window) {
    for (const QObject* child : window.findChildren<QObject*>()) {
        const auto* describer = dynamic_cast<const SaveDescriber*>(child);
        if (describer && static_cast<const QWidget*>(describer->parent())->window() == &window) return describer;
    }
    return nullptr;
}

SavedDocument describe(const PressedWork& press) {
    SavedDocument d;
    if (press.window)
        if (const SaveDescriber* describer = describerOf(*press.window)) d = describer->describe();
    if (d.kind.isEmpty() && press.window) d.kind = press.window->windowTitle().trimmed();
    if (d.number.isEmpty()) d.number = press.numbers.join(QStringLiteral(", "));
    d.time = serverTimeOfAct();
    d.user = (gUserCode.trimmed() + u' ' + gUserName.trimmed()).trimmed();
    return d;
}

// No unit of work of the press committed yet, but those of the presses it ran inside it.
bool firstOwnUnit(const PressedWork& press) {
    return UnitOfWork::committedCount() - press.committedAtStart - press.committedInside == 0;
}

bool askAgain(const Database& connection, const SavedDocument& d) {
    const QString why = connection.markStillHeld()
                            ? QStringLiteral(
                                  "; the server is still finishing the work of that connection, so it is "
                                  "not yet known whether it kept the save.")
                            : QStringLiteral(", and the server cannot be reached now: it may have kept the save.");
    return Prompt::message(
               lostAsWords(d) + why + QStringLiteral(" Retry looks again; Cancel leaves it to be looked at later."),
               kProgramTitle, Prompt::Icon::Exclamation, Prompt::Buttons::RetryCancel, 2) == Prompt::Answer::Retry;
}

// As a COMMIT fails. The first unit of work of a person's press is its document: the pharmacist may
// look again as often as wanted, and Cancel leaves it to the program, which keeps what settling needs.
// The program's own write is looked for once. A later unit of work of a press (a print buffer after
// the save) is nobody's document: it is settled without a word.
LostCommit settleAsking(Database& connection) {
    PressedWork* press = g_presses.empty() ? nullptr : g_presses.back();
    const bool own = press && firstOwnUnit(*press);
    const bool document = own && press->persons;
    const SavedDocument d = document ? describe(*press) : SavedDocument{};
    const SaveMark mark = connection.lostCommit().value_or(SaveMark{});
    LostCommit outcome = connection.settleLostCommit();
    while (document && outcome == LostCommit::Unknown && askAgain(connection, d))
        outcome = connection.settleLostCommit();
    // Never told as failed: kept as unknown, its mark answers so again when it is settled, and is told then.
    if (outcome == LostCommit::CannotBeKnown && own) outcome = LostCommit::Unknown;
    if (outcome != LostCommit::Unknown || !own) return outcome;
    Unsettled u;
    u.mark = mark;
    u.dataSource = dataSourceOf(connection);
    u.persons = document;
    u.document = d;
    u.window = press->window;
    u.keep = press->keep;
    u.again = press->again;
    u.line = press->line;
    u.location = press->location;
    u.notDone = press->notDone;
    keepInFile(u);
    g_unsettled.push_back(std::move(u));
    press->unsettled = true;
    press->document = d;
    return outcome;
}

// The active window's own refusal, when its save was stored or may have been.
bool onStoredWindow() {
    const QWidget* active = QApplication::activeWindow();
    for (const QObject* child : active ? active->children() : QObjectList{})
        if (const auto* stored = dynamic_cast<const StoredEntries*>(child)) {
            Prompt::message(stored->refused(), kProgramTitle, Prompt::Icon::Exclamation);
            return true;
        }
    return false;
}

// Why a press waits for this connection's unsettled unit of work, in the press's words.
QString waitingWords(const Database& connection, const PressedWork& press) {
    const bool held = connection.markStillHeld();
    const std::optional<SaveMark> lost = connection.lostCommit();
    const auto save = std::find_if(g_unsettled.cbegin(), g_unsettled.cend(), [&](const Unsettled& u) {
        return u.persons && lost && u.mark.key == lost->key && u.mark.number == lost->number;
    });
    const QString state = held ? QStringLiteral("The server is still finishing the work of the connection it lost")
                               : QStringLiteral("The server still cannot be reached");
    if (!press.persons) return press.notDone + u' ' + state + u'.';
    const QString earlier = save == g_unsettled.cend()
                                ? QString()
                                : (held ? QStringLiteral(", so it is not yet known whether the earlier save (")
                                        : QStringLiteral(", so it is not known whether the earlier save (")) +
                                      save->document.name() + QStringLiteral(") was stored");
    return state + earlier +
           (held ? QStringLiteral(". Nothing was sent; try again in a moment.")
                 : QStringLiteral(". Nothing was sent; try again once the server can be reached."));
}

// The program's write kept to be written once the server answers: noted for the next start too.
void keepToWriteAgain(PressedWork& press) {
    Unsettled u;
    u.dataSource = dataSourceOf(db());
    u.again = press.again;
    u.line = press.line;
    u.location = press.location;
    u.notDone = press.notDone;
    u.notStored = true;
    keepInFile(u);
    g_unsettled.push_back(std::move(u));
    press.unsettled = true;
}

void readServerClock(Database& connection) {
    try {
        const QDateTime now = connection.serverNow();
        if (!now.isValid()) return;
        g_serverClock.emplace();
        g_serverClock->read = now;
        g_serverClock->since.start();
    } catch (const AppError&) {
        // Not read: the times of this run's saves in doubt are not known, and not told.
    }
}

void tellHeldElsewhere(const Unsettled& u) {
    const SavedDocument& d = u.document;
    Prompt::message(QStringLiteral("Tablora, running elsewhere with these settings, has not yet found out whether "
                                   "this save was stored: ") +
                        d.name() + QStringLiteral(", saved by ") + d.user + atTime(d) +
                        QStringLiteral(". It is settled and told there; do not enter it again here."),
                    kProgramTitle, Prompt::Icon::Exclamation);
}

}  // namespace

void describeSaves(QWidget* window, std::function<SavedDocument()> describe) {
    new SaveDescriber(window, std::move(describe));
}

void noteDocumentNumber(const QString& number) {
    if (!g_presses.empty()) g_presses.back()->numbers << number.trimmed();
}

OpenPress::OpenPress(PressedWork& press) {
    press.committedAtStart = UnitOfWork::committedCount();
    press.window = QApplication::activeWindow();
    g_presses.push_back(&press);
}

OpenPress::~OpenPress() {
    const PressedWork* ended = g_presses.back();
    g_presses.pop_back();
    if (!g_presses.empty()) g_presses.back()->committedInside += UnitOfWork::committedCount() - ended->committedAtStart;
}

void watchLostConnections() {
    static bool watching = false;
    if (std::exchange(watching, true)) return;
    UnitOfWork::setLostCommitResolver(settleAsking);
    Database::setReopenNotice(tellReopened);
    // The server out of reach ends no action's handler, nor the program: the next action tries again.
    setStayingFailure([]() -> std::optional<QString> {
        const Database* connection = SessionLogin::activeDatabase();
        if (!connection || !connection->linkLost()) return std::nullopt;
        return QStringLiteral(
            "The connection to the database server was lost, and it cannot be opened again now: "
            "this was not done. Try again once the server can be reached.");
    });
}

bool settledBeforeWork(PressedWork& press) {
    const Database* connection = SessionLogin::activeDatabase();
    if (connection && (!g_unsettled.empty() || connection->hasLostCommit())) settleKnown();
    if (connection && connection->hasLostCommit()) {
        // The audit line (the sign-out's too) is kept with its time and written once the earlier one is settled.
        if (!press.persons && !press.line.isEmpty())
            keepToWriteAgain(press);
        else
            Prompt::message(waitingWords(*connection, press), kProgramTitle, Prompt::Icon::Exclamation);
        return false;
    }
    return !press.persons || !onStoredWindow();
}

void tellSaveUnsettled(const PressedWork& press) {
    Prompt::message(lostAsWords(press.document) +
                        QStringLiteral(": the server may have kept it. Its entries stay on this window and are not "
                                       "saved again until Tablora has found out what became of it; it tells you "
                                       "as soon as the server can be reached, or at the next start."),
                    kProgramTitle, Prompt::Icon::Exclamation);
}

void writeAgainWhenReached(PressedWork& press) {
    keepToWriteAgain(press);
    if (!db().linkLost()) settleKnown();
}

void settleEarlierRuns() {
    readServerClock(db());
    const QString source = dataSourceOf(db());
    KeptList list;
    {
        const ListLock lock;
        list = lock.held() ? readList() : KeptList{{}, {}, listBusy()};
    }
    if (!list.error.isEmpty())
        Prompt::message(QStringLiteral("Tablora could not read its list of saves whose outcome was not known: ") +
                            list.error + kCheckOnServer,
                        kProgramTitle, Prompt::Icon::Exclamation);
    for (Unsettled& u : list.entries) {
        const bool known = std::any_of(g_unsettled.cbegin(), g_unsettled.cend(),
                                       [&](const Unsettled& v) { return sameWork(v, u); });
        if (u.dataSource != source || known) continue;
        const Holder holder = holderOf(u.copy);
        if (holder == Holder::ThisCopy) continue;
        if (holder == Holder::AnotherCopy) {
            if (u.persons) tellHeldElsewhere(u);
            continue;
        }
        g_unsettled.push_back(std::move(u));
    }
    settleKnown();
    for (const Unsettled& u : g_unsettled)
        if (u.persons && u.earlierRun && u.dataSource == source)
            Prompt::message(earlierRunWords(u.document) +
                                (db().markStillHeld()
                                     ? QStringLiteral(" The server is still finishing the work of the connection "
                                                      "that was lost, so it is not known yet")
                                     : QStringLiteral(" The server cannot be reached now, so it is not known yet")) +
                                QStringLiteral("; Tablora tells you as soon as it is."),
                            kProgramTitle, Prompt::Icon::Exclamation);
}

QString unsettledAtClose() {
    QStringList noted;
    QStringList notNoted;
    for (const Unsettled& u : g_unsettled)
        if (u.persons) (u.noted ? noted : notNoted) << u.document.name();
    QString words;
    if (!noted.isEmpty())
        words += QStringLiteral("It is not yet known whether the server stored ") + noted.join(QStringLiteral("; ")) +
                 QStringLiteral(". Tablora finds out at the next start and tells you then.\r\n");
    if (!notNoted.isEmpty())
        words += QStringLiteral("It is not yet known whether the server stored ") +
                 notNoted.join(QStringLiteral("; ")) +
                 QStringLiteral(
                     ", and Tablora could not note it for the next start: it will not tell you. Check on "
                     "the server whether it was stored before entering it again.\r\n");
    return words;
}

QDateTime serverTimeOfAct() {
    if (!g_serverClock) return {};
    return g_serverClock->read.addMSecs(g_serverClock->since.elapsed());
}

QString unsettledSavesFile() { return settingsFile(QStringLiteral("UnsettledSaves.json")); }

QString copyLockFile(const QString& copy) { return settingsFile(QStringLiteral("UnsettledSaves.%1.lock").arg(copy)); }

}  // namespace tablora
