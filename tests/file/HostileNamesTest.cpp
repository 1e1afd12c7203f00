#include "file/DatabaseFile.h"
#include "file/FileAccessError.h"
#include "file/FileReplacement.h"
#include "file/InventoryLock.h"
#include "file/LockWait.h"
#include "file/WholeFiles.h"
#include "file/internal/KilledSaves.h"
#include "tests/file/RealFiles.h"
#include "tests/support/FileNodes.h"
#include "tests/support/QtScratchFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Names that another user or another program changes under a save or a
// lock: links put in a file's place, links and special files planted at a
// file's or a lock's name, holders that are killed, names that share a file.
namespace {

using namespace std::chrono_literals;
using Step = FileAccessError::Step;

const QByteArray kOld = "old contents";
const QByteArray kNew = "new contents, which must go only where they were meant to";
const QByteArray kSecret = "a file of root's own that nobody else may change";

// A patience no test waits out: a lock that is not taken at once hangs the
// test until its time limit ends it.
constexpr auto kForever = 10min;

std::string Quoted(const QString& path) { return "\u201c" + Local(path) + "\u201d"; }

class HostileNamesTest : public testing::Test, protected QtScratchFolder {
protected:
    void SetUp() override
    {
        // Others may pass through; "private" is root's, "shared" anyone's.
        ASSERT_EQ(::chmod(Local(Folder()).c_str(), 0711), 0);
        ASSERT_TRUE(QDir(Folder()).mkdir("private"));
        ASSERT_TRUE(QDir(Folder()).mkdir("shared"));
        ASSERT_EQ(::chmod(Local(Path("private")).c_str(), 0700), 0);
        victim_ = Path("private/victim");
        WriteFile(victim_, kSecret);
        ASSERT_EQ(::chmod(Local(victim_).c_str(), 0600), 0);
    }

    QString Shared(const QString& name) const { return Path("shared/" + name); }
    QStringList SharedListing() const
    {
        return QDir(Path("shared")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Saves new contents; `during` runs once the save has looked at the file.
    static void Save(const QString& path, const std::function<void()>& during = {})
    {
        ReplaceFileContents(path, [&](QIODevice& file) {
            if (during) during();
            file.write(kNew);
        });
    }

    QString victim_;
};

// A link put in the file's place after the save has opened it: a save in
// place writes nothing anywhere and says why; a rename replaces the link,
// not its target.
TEST_F(HostileNamesTest, LinkSwappedInDuringTheSaveCarriesNoWrite)
{
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "in place" : "rename");
        const QString file = Shared("cars.dat");
        WriteFile(file, kOld);
        if (linked) {
            ASSERT_EQ(::link(Local(file).c_str(), Local(Shared("alias.dat")).c_str()), 0);
        }
        try {
            Save(file, [&] {
                ASSERT_EQ(::rename(Local(file).c_str(), Local(Shared("moved.dat")).c_str()), 0);
                ASSERT_EQ(::symlink(Local(victim_).c_str(), Local(file).c_str()), 0);
            });
            EXPECT_FALSE(linked) << "wrote through the swapped name";
            EXPECT_EQ(NodeType(Local(file)), S_IFREG);
            EXPECT_EQ(ReadFile(file), kNew);
        } catch (const FileAccessError& error) {
            EXPECT_TRUE(linked) << error.what();
            EXPECT_EQ(std::string(error.what()),
                      Quoted(file) + " was replaced while it was being saved; nothing was written.");
        }
        EXPECT_EQ(ReadFile(victim_), kSecret);
        EXPECT_EQ(ReadFile(Shared("moved.dat")), kOld);
        const QStringList left =
            linked ? QStringList{"alias.dat", "cars.dat", "moved.dat"} : QStringList{"cars.dat", "moved.dat"};
        EXPECT_EQ(SharedListing(), left);
        for (const QString& name : SharedListing()) QFile::remove(Shared(name));
    }
}

bool HasEntryStartingWith(const QString& folder, const QByteArray& start)
{
    DIR* entries = ::opendir(Local(folder).c_str());
    if (!entries) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(entries)) found = found || QByteArray(entry->d_name).startsWith(start);
    ::closedir(entries);
    return found;
}

// Another user, as a real process, waits for each save's hidden file and
// then renames a link to root's file over the inventory, round after
// round, in a sticky folder everyone may write and in that user's own
// folder. Root's file is never written; a save either completes or refuses.
TEST_F(HostileNamesTest, AnotherUserRacingLinksInNeverSteersTheWrite)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "acting as another user needs root";
    struct Setting {
        const char* name;
        mode_t mode;
        uid_t owner;
    };
    for (const Setting setting : {Setting{"sticky", 01777, 0}, Setting{"users own", 0755, kNobody}}) {
        SCOPED_TRACE(setting.name);
        ASSERT_EQ(::chown(Local(Path("shared")).c_str(), setting.owner, setting.owner), 0);
        ASSERT_EQ(::chmod(Local(Path("shared")).c_str(), setting.mode), 0);
        const QString file = Shared("cars.dat");
        const QString alias = Shared("alias.dat");
        WriteFile(alias, kOld);
        ASSERT_EQ(::chown(Local(alias).c_str(), kNobody, kNobody), 0);

        int go[2];
        int done[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t attacker = ::fork();
        if (attacker == 0) {
            ::close(go[1]);
            ::close(done[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
            const std::string planted = Local(Shared(".planted"));
            for (char command; ::read(go[0], &command, 1) == 1 && command == 'g';) {
                // Until the round ends: swap once, as soon as the save has begun.
                pollfd stop{go[0], POLLIN, 0};
                while (::poll(&stop, 1, 0) == 0) {
                    if (!HasEntryStartingWith(Path("shared"), ".cars.dat.new-")) continue;
                    (void)!::symlink(Local(victim_).c_str(), planted.c_str());
                    (void)!::rename(planted.c_str(), Local(file).c_str());
                    break;
                }
                (void)!::read(go[0], &command, 1);
                (void)!::write(done[1], "d", 1);
            }
            ::_exit(0);
        }
        int refused = 0;
        for (int round = 0; round < 100; ++round) {
            ::unlink(Local(file).c_str());
            ASSERT_EQ(::link(Local(alias).c_str(), Local(file).c_str()), 0);
            WriteFile(alias, kOld);
            ASSERT_EQ(::write(go[1], "g", 1), 1);
            try {
                Save(file);
            } catch (const FileAccessError& error) {
                EXPECT_EQ(error.step(), Step::Replaced) << error.what();
                ++refused;
            }
            char reply;
            ASSERT_EQ(::write(go[1], "s", 1), 1);
            ASSERT_EQ(::read(done[0], &reply, 1), 1);
            ASSERT_EQ(ReadFile(victim_), kSecret) << "round " << round;
            const QByteArray kept = ReadFile(alias);
            EXPECT_TRUE(kept == kOld || kept == kNew) << kept.toStdString();
            EXPECT_EQ(SharedListing(), (QStringList{"alias.dat", "cars.dat"}));
        }
        ::close(go[1]);
        ::waitpid(attacker, nullptr, 0);
        ::close(go[0]);
        ::close(done[0]);
        ::close(done[1]);
        RecordProperty(std::string("refused_") + (setting.owner ? "own" : "sticky"), refused);
        for (const QString& name : SharedListing()) QFile::remove(Shared(name));
    }
}

// Links in a folder, at the file's name or at a folder's on the way to it:
// followed where the kernel's protected_symlinks rule follows them, refused
// where another user could have planted them to send root's write to
// root's file, to make root create a file, or to have root read its file
// for them.
TEST_F(HostileNamesTest, PlantedLinksAreFollowedOnlyWhereTheKernelWouldFollowThem)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "links of another user need root";
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another users link in a sticky shared folder", 01777, 0, kNobody, false},
        {"roots own link in a sticky shared folder", 01777, 0, 0, true},
        {"the folder owners link in a sticky shared folder", 01777, kNobody, kNobody, true},
        {"another users link in a folder without the sticky bit", 0777, 0, kNobody, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chown(Local(Path("shared")).c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(Local(Path("shared")).c_str(), c.folderMode), 0);
        const QString link = Shared("cars.dat");
        const QString dangling = Shared("new.dat");
        const QString folder = Shared("folder");
        const QString created = Path("private/created.dat");
        ASSERT_EQ(::symlink(Local(victim_).c_str(), Local(link).c_str()), 0);
        ASSERT_EQ(::symlink(Local(created).c_str(), Local(dangling).c_str()), 0);
        ASSERT_EQ(::symlink(Local(Path("private")).c_str(), Local(folder).c_str()), 0);
        for (const QString& planted : {link, dangling, folder})
            ASSERT_EQ(::lchown(Local(planted).c_str(), c.linkOwner, c.linkOwner), 0);

        // A load follows a link just where a save would.
        const auto followedOnlyWhereAllowed = [&](const QString& path, const std::function<void()>& work) {
            try {
                work();
                EXPECT_TRUE(c.followed) << "followed " << path.toStdString();
            } catch (const FileAccessError& error) {
                EXPECT_FALSE(c.followed) << error.what();
                EXPECT_EQ(error.step(), Step::UntrustedLink);
                EXPECT_EQ(std::string(error.what()), Quoted(path) +
                                                         " is a symbolic link that another user made in a shared "
                                                         "folder; it is not followed.");
            }
        };
        // Each path, and whether there is a file at its end to read.
        const std::pair<QString, bool> paths[] = {
            {link, true}, {dangling, false}, {folder + "/victim", true}, {folder + "/created.dat", false}};
        for (const auto& [path, readable] : paths) {
            if (readable) followedOnlyWhereAllowed(path, [&] { EXPECT_EQ(ReadWholeFile(path), ReadFile(victim_)); });
            followedOnlyWhereAllowed(path, [&] {
                const InventoryLock lock(path, kForever);
                Save(path);
            });
        }
        EXPECT_EQ(ReadFile(victim_), c.followed ? kNew : kSecret);
        EXPECT_EQ(QFile::exists(created), c.followed);
        EXPECT_EQ(SharedListing(), (QStringList{"cars.dat", "folder", "new.dat"}));
        for (const QString& name : SharedListing()) QFile::remove(Shared(name));
        QFile::remove(created);
        WriteFile(victim_, kSecret);
    }
}

// Whatever is planted at the lock's name: what is no regular file fails at
// once and is named, a link is not followed, a file left empty or full of
// anything is a lock like any other, and goes when it is let go; a second
// name of another file, or a stranger's file, is named and left alone.
TEST_F(HostileNamesTest, WhatIsPlantedAtTheLockNameNeitherHangsNorSteers)
{
    const QString inventory = Shared("cars.dat");
    const QString lockName = Shared(".cars.dat.lock");
    ASSERT_EQ(InventoryLock::LockFilePath(inventory), lockName);
    const auto plantOf = [&](uid_t owner, bool inventoryToo) {
        return [=] {
            WriteFile(lockName, "");
            if (inventoryToo) WriteFile(inventory, kOld);
            if (!RunningAsRoot()) return;
            ASSERT_EQ(::chown(Local(lockName).c_str(), owner, owner), 0);
            if (inventoryToo) {
                ASSERT_EQ(::chown(Local(inventory).c_str(), owner, owner), 0);
            }
        };
    };
    const struct {
        const char* name;
        std::function<void()> plant;
        bool isALock;
        Step refusal = Step::NotRegular;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(MakeNode(Local(lockName), NodeKind::Fifo), ""); }, false},
        {"folder", [&] { ASSERT_EQ(MakeNode(Local(lockName), NodeKind::Folder), ""); }, false},
        {"socket", [&] { ASSERT_EQ(MakeNode(Local(lockName), NodeKind::Socket), ""); }, false},
        {"link to a file", [&] { ASSERT_EQ(::symlink(Local(victim_).c_str(), Local(lockName).c_str()), 0); }, false},
        {"dangling link",
         [&] { ASSERT_EQ(::symlink(Local(Path("private/made")).c_str(), Local(lockName).c_str()), 0); }, false},
        {"empty file", [&] { WriteFile(lockName, ""); }, true},
        {"file of another program", [&] { WriteFile(lockName, "garbage\n\x01\x02\nno lock at all"); }, true},
        {"second name of a file", [&] { ASSERT_EQ(::link(Local(victim_).c_str(), Local(lockName).c_str()), 0); }, false,
         Step::NotOwn},
        {"stranger's file", plantOf(kNobody, false), !RunningAsRoot(), Step::NotOwn},
        {"file of the inventory's owner", plantOf(kNobody, true), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        try {
            const InventoryLock lock(inventory, kForever);
            EXPECT_TRUE(c.isALock);
        } catch (const FileAccessError& error) {
            EXPECT_FALSE(c.isALock) << error.what();
            EXPECT_EQ(error.step(), c.refusal);
            EXPECT_EQ(error.path(), lockName);
        }
        EXPECT_EQ(ReadFile(victim_), kSecret);
        EXPECT_FALSE(QFile::exists(Path("private/made")));
        QStringList left = c.isALock ? QStringList{} : QStringList{".cars.dat.lock"};
        if (QFile::exists(inventory)) left << "cars.dat";
        EXPECT_EQ(SharedListing(), left);
        QFile::remove(inventory);
        QFile::remove(lockName);
        QDir(Folder()).rmdir(lockName);
    }
}

// A load that finds something at the lock's name takes the lock to clear
// what killed saves left; a second name of another file there is neither
// written nor removed, and the load goes on.
TEST_F(HostileNamesTest, ALoadLeavesASecondNameAtTheLockNameAlone)
{
    const QString inventory = Shared("cars.dat");
    WriteFile(inventory, kOld);
    ASSERT_EQ(::link(Local(victim_).c_str(), Local(Shared(".cars.dat.lock")).c_str()), 0);
    EXPECT_EQ(ReadInventoryFile(inventory), kOld);
    EXPECT_EQ(ReadFile(victim_), kSecret);
    EXPECT_EQ(SharedListing(), (QStringList{".cars.dat.lock", "cars.dat"}));
}

// Only a journal of the inventory's owner's with no other name puts its
// contents back: a second name of another file, or a stranger's file, at a
// journal's name is left alone.
TEST_F(HostileNamesTest, OnlyAJournalOfTheOwnersOwnIsRestored)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "a stranger's journal needs root";
    const QString inventory = Shared("cars.dat");
    const QByteArray planted = "planted contents";
    const struct {
        const char* name;
        std::function<void(const QString& journal)> plant;
        bool restored;
    } cases[] = {
        {"own journal", [&](const QString& journal) { WriteFile(journal, planted); }, true},
        {"second name of a file",
         [&](const QString& journal) { ASSERT_EQ(::link(Local(victim_).c_str(), Local(journal).c_str()), 0); }, false},
        {"stranger's file",
         [&](const QString& journal) {
             WriteFile(journal, planted);
             ASSERT_EQ(::chown(Local(journal).c_str(), kNobody, kNobody), 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(inventory, kOld);
        const QString journal =
            Shared(".cars.dat." + QString::fromLatin1(JournalTag(StatusOf(inventory))) + "-planted");
        c.plant(journal);
        const QStringList before = SharedListing();
        EXPECT_EQ(ReadInventoryFile(inventory), c.restored ? planted : kOld);
        EXPECT_EQ(ReadFile(victim_), kSecret);
        EXPECT_EQ(SharedListing(), c.restored ? QStringList{"cars.dat"} : before);
        QFile::remove(journal);
    }
}

// A process holding a lock until told to let go; the lock is held once
// this returns.
class Holder {
public:
    explicit Holder(const QString& path)
    {
        int held[2];
        if (::pipe(held) != 0 || ::pipe(release_) != 0) throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(release_[1]);
            const InventoryLock lock(path, 0ms);
            (void)!::write(held[1], "h", 1);
            char any;
            (void)!::read(release_[0], &any, 1);
            ::_exit(0);
        }
        ::close(release_[0]);
        ::close(held[1]);
        char any;
        const bool taken = ::read(held[0], &any, 1) == 1;
        ::close(held[0]);
        if (!taken) throw std::runtime_error("the holder did not get the lock");
    }
    ~Holder()
    {
        ::close(release_[1]);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int release_[2];
};

// A live holder is waited for and named; a killed one lets go at once.
TEST_F(HostileNamesTest, KilledHolderLetsGoAtOnce)
{
    const QString inventory = Shared("cars.dat");
    WriteFile(inventory, kOld);
    Holder holder(inventory);
    try {
        const InventoryLock lock(inventory, 200ms);
        ADD_FAILURE() << "locked a held inventory";
    } catch (const FileAccessError& error) {
        EXPECT_EQ(error.step(), Step::Lock);
        EXPECT_TRUE(error.reason().startsWith(
            QStringLiteral("%1 (process %2 on ").arg(QCoreApplication::applicationName()).arg(holder.pid())))
            << error.reason().toStdString();
    }
    ASSERT_EQ(::kill(holder.pid(), SIGKILL), 0);
    ::waitpid(holder.pid(), nullptr, 0);
    EXPECT_NO_THROW(InventoryLock(inventory, kForever));
    EXPECT_EQ(SharedListing(), QStringList{"cars.dat"});
}

// A program that shows the wait is told who holds the lock, may give up
// (nothing is taken), and hears when the wait is over, also when the
// holder lets go meanwhile.
TEST_F(HostileNamesTest, AWaitIsToldAndCanBeGivenUp)
{
    const struct Unset {
        ~Unset() { SetLockWaitHandler({}); }
    } unset;
    const QString inventory = Shared("cars.dat");
    std::vector<LockWaitState> seen;
    auto holder = std::make_unique<Holder>(inventory);
    const QString holderName =
        QStringLiteral("%1 (process %2 on ").arg(QCoreApplication::applicationName()).arg(holder->pid());
    SetLockWaitHandler([&](const LockWaitState& state) {
        seen.push_back(state);
        return state.waited < 100ms;
    });
    EXPECT_THROW(InventoryLock(inventory, kForever), LockWaitCancelled);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen.front().holder.startsWith(holderName)) << seen.front().holder.toStdString();
    EXPECT_EQ(seen.front().path, inventory);
    EXPECT_TRUE(seen.back().over);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const LockWaitState& s) { return s.over; }), 1);

    seen.clear();
    SetLockWaitHandler([&](const LockWaitState& state) {
        seen.push_back(state);
        if (seen.size() == 3) holder.reset();  // lets go
        return true;
    });
    EXPECT_NO_THROW(InventoryLock(inventory, kForever));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_TRUE(seen.back().over);
}

// Every name of one file meets one lock: a hard link in another folder,
// a symbolic link; a file of its own beside them does not wait.
TEST_F(HostileNamesTest, EveryNameOfAFileMeetsOneLock)
{
    ASSERT_TRUE(QDir(Folder()).mkdir("other"));
    const QString inventory = Shared("cars.dat");
    WriteFile(inventory, kOld);
    WriteFile(Shared("unrelated.dat"), kOld);
    ASSERT_EQ(::link(Local(inventory).c_str(), Local(Path("other/alias.dat")).c_str()), 0);
    ASSERT_TRUE(QFile::link(Path("other/alias.dat"), Path("other/link.dat")));
    {
        const Holder holder(inventory);
        for (const QString& name : {Path("other/alias.dat"), Path("other/link.dat")}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_THROW(InventoryLock(name, 100ms), FileAccessError);
        }
        EXPECT_NO_THROW(InventoryLock(Shared("unrelated.dat"), 100ms));
    }
    EXPECT_NO_THROW(InventoryLock(Path("other/alias.dat"), kForever));
}

}  // namespace
