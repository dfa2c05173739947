// The writer of every file the product writes.
//
// An Output is one target. A regular file (or a new one) is filled under a temporary name
// beside the file it replaces (symbolic links followed, so a link stays a link and the
// file it names gets the content), synced and renamed over it only on commit; until then
// the old file is untouched, and on any failure it stays as it was. The new file keeps
// the old one's mode and, where the system allows, its owner; a new file gets the umask's
// mode. A file with other hard links is replaced like any other: the name written gets the
// new content, its other names keep the old one (copying into the shared file could not
// be all or nothing). A FIFO, a device or an open descriptor (/dev/stdout, /dev/fd/N) is
// written directly: no temporary file, nothing to rename, no way to take it back.
//
// An OutputSet commits its outputs all or none: every output is finished and every
// rename checked before the first rename; should a rename still fail, the targets already
// replaced get their old files back.
//
// Every failure is a files::WriteError naming the target and the system's cause.
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace files {

class Output {
public:
    // Resolves the target, removes stale temporary files beside it and makes its own
    // (or opens the pipe or device); throws WriteError.
    explicit Output(const QString& target);
    ~Output();   // an uncommitted temporary file goes
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    const QString& target() const;
    // False for a pipe, a device or a descriptor: written as it goes, never replaced.
    bool replacesFile() const;

    // The output's bytes go here. The first failed write is kept; the device refuses every
    // write after it.
    QIODevice& device();
    // Runs `write` on the device. When the device failed, or `write` threw a WriteError
    // without a target, the WriteError thrown names this target.
    void fill(const std::function<void(QIODevice&)>& write);

    // Flushes, syncs to disk, checks the size written and closes; throws WriteError.
    void finish();

private:
    friend class OutputSet;
    struct State;
    std::unique_ptr<State> m;
};

class OutputSet {
public:
    OutputSet();
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    Output& add(const QString& target);   // throws WriteError
    // Finishes every output and puts them all in place, or none; throws WriteError.
    void commit();

private:
    std::vector<std::unique_ptr<Output>> m_outputs;
};

// One file written whole: `write` fills it, then it is committed.
void writeFile(const QString& target, const std::function<void(QIODevice&)>& write);

} // namespace files
