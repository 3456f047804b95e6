#pragma once
// Cases that depend on who runs the program: file permissions mean nothing
// to root, and the tests run as root in CI. Each such case runs in a child
// process of its own under an unprivileged user id, which gives up root with
// setresgid/setresuid before the case starts; a case that hangs (a file that
// blocks) is ended by an alarm and fails instead of holding the suite.
//
//   const Person ana = Unprivileged(kFirstPerson, {SharedGroup()});
//   chown(path, ana.uid, SharedGroup());       // set up as root
//   RunAs(ana, [&] { ... the case, with EXPECTs ... });
//
// Run by anyone but root, every person is the user who runs the tests (who
// has no privilege anyway): no other id can be taken then, and a case that
// needs two different people says how it stands in for the second one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

struct Person {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups; // supplementary
};

// User ids of the people of a case, as root sees them: nobody's, then two
// ids that no account holds.
constexpr uid_t kFirstPerson = 65534;
constexpr uid_t kSecondPerson = 65533;
constexpr uid_t kThirdPerson = 65532;

// True when the tests can take other user ids (they run as root).
inline bool CanBeOtherPeople()
{
    return geteuid() == 0;
}

// The groups of the user running the tests, his own group first.
inline std::vector<gid_t> OwnGroups()
{
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    groups.erase(std::remove(groups.begin(), groups.end(), getegid()), groups.end());
    groups.insert(groups.begin(), getegid());
    return groups;
}

// A group that several people share ("users" where it exists). Not as
// root: one of the user's groups, other than his own where he has one.
inline gid_t SharedGroup()
{
    if (!CanBeOtherPeople()) {
        const std::vector<gid_t> groups = OwnGroups();
        return groups.size() > 1 ? groups[1] : groups[0];
    }
    const group* users = getgrnam("users");
    return users ? users->gr_gid : 100;
}

// A person with the user id, a group of his own (nogroup's id, as for
// nobody) and the given groups besides.
inline Person Unprivileged(uid_t uid, std::vector<gid_t> groups = {})
{
    if (!CanBeOtherPeople())
        return {geteuid(), getegid(), OwnGroups()};
    return {uid, 65534, std::move(groups)};
}

// Lets other users through the folder and the folders above it that the
// tests own (the tests' own folders are closed to others): search
// permission only, nothing is listed.
inline void LetOthersThrough(const QString& folder)
{
    QString path = QDir(folder).absolutePath();
    while (!path.isEmpty() && path != QLatin1String("/")) {
        struct stat info {};
        const QByteArray native = QFile::encodeName(path);
        if (stat(native.constData(), &info) == 0 && info.st_uid == geteuid())
            chmod(native.constData(), (info.st_mode & 07777) | S_IXOTH | S_IXGRP);
        path = QFileInfo(path).path();
    }
}

// Two people who share a group, each with a group of his own besides: Ana,
// who works with the program, and Beto, who may write where she works.
inline Person Ana()
{
    return {kFirstPerson, 65531, {SharedGroup()}};
}
inline Person Beto()
{
    return {kSecondPerson, 65530, {SharedGroup()}};
}

// A folder of that owner and group, with the mode (set up as root).
inline void MakeFolderOf(const QString& path, uid_t owner, gid_t group, int mode)
{
    ASSERT_TRUE(QDir().mkdir(path)) << path.toStdString();
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(chown(native.constData(), owner, group), 0) << path.toStdString();
    ASSERT_EQ(chmod(native.constData(), static_cast<mode_t>(mode)), 0) << path.toStdString();
}

// The folders of a case about what another user may leave where Ana works,
// in `parent`: "publica", open to everyone with the sticky bit (as the
// temporary folder), "grupo", of the group Ana and Beto share (mode 2775),
// and "casa", Ana's own.
inline void MakeSharedFolders(const QString& parent)
{
    LetOthersThrough(parent);
    MakeFolderOf(parent + "/publica", 0, 0, 01777);
    MakeFolderOf(parent + "/grupo", 0, SharedGroup(), 02775);
    MakeFolderOf(parent + "/casa", Ana().uid, Ana().gid, 0700);
}

namespace unprivileged_detail {

inline bool Become(const Person& who)
{
    if (who.uid == geteuid())
        return true;
    return setgroups(who.groups.size(), who.groups.data()) == 0 && setresgid(who.gid, who.gid, who.gid) == 0
           && setresuid(who.uid, who.uid, who.uid) == 0 && geteuid() != 0;
}

inline int FailedParts()
{
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

inline std::string Describe(int status)
{
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "the case hung and its alarm ended it"
                                           : "the case ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return "the case could not give up root";
    return "the case failed (its failures are printed above)";
}

} // namespace unprivileged_detail

// Runs the case in a child process as that person, and fails the test when
// the child failed, crashed or hung. Within the case, EXPECT and ASSERT work
// as usual; the child ends when the case returns.
inline void RunAs(const Person& who, const std::function<void()>& body, unsigned alarmSeconds = 100)
{
    using namespace unprivileged_detail;
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1) << "no child process";
    if (child == 0) {
        alarm(alarmSeconds);
        if (!Become(who)) {
            std::fprintf(stderr, "could not become user %u\n", static_cast<unsigned>(who.uid));
            std::fflush(nullptr);
            _exit(3);
        }
        const int before = FailedParts();
        // Whatever happens, the child ends here: it never goes on with the
        // tests that follow.
        try {
            body();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the case threw " << error.what();
        } catch (...) {
            ADD_FAILURE() << "the case threw";
        }
        std::fflush(nullptr);
        _exit(FailedParts() == before ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status);
}

// The same as the user running the tests: for a case that might hang, or
// that changes a limit of its process.
inline void RunInChild(const std::function<void()>& body, unsigned alarmSeconds = 100)
{
    RunAs({geteuid(), getegid(), OwnGroups()}, body, alarmSeconds);
}
