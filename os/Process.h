#pragma once
// Another run of a program, talked to through its standard input and output:
// the workers that make pages beside a window or a batch, each with windows of
// its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Outcome.h"

namespace os {

// The file of the program now running, to start it again as a worker.
std::string runningProgram();
// Processors this process may run on: how many workers to start.
int processorCount();

class ChildProcess {
public:
    // Starts `program` with `args` (argv[1] on), its standard input and output
    // piped to this process and its errors going where this process's go.
    static base::Outcome<std::unique_ptr<ChildProcess>> start(const std::string& program,
                                                              const std::vector<std::string>& args);
    // Ends its input (it sees the end of it), then waits for it to end: kill
    // it first where it must not be waited for.
    virtual ~ChildProcess() = default;

    // Blocking; false once the child's input is closed or it is gone.
    virtual bool write(const void* data, std::size_t size) = 0;
    // Blocking; the bytes read, 0 at the end of its output.
    virtual std::size_t read(void* data, std::size_t size) = 0;
    // It sees the end of its input: a worker ends once its page under way is made.
    virtual void closeInput() = 0;
    // Ends it at once, whatever it is doing (even stopped): its output ends too.
    virtual void kill() = 0;
    // The system's number for it, as its temporary files carry it.
    virtual std::uint64_t id() const = 0;
};

// Starts `program` with `args` as a run of its own, as the system starts a
// program a person opens: no pipe to it, and nothing here waits for it.
base::Done startProgram(const std::string& program, const std::vector<std::string>& args);

// Binary standard input and output for a worker: no line ends changed.
void binaryStandardStreams();

// Ctrl+C, and the system's requests to end (a hang-up, a termination), become
// a request to stop for a program that ends its work in order: the first is
// noted (stopRequested), a second ends the program at once.
void catchStopRequests();
bool stopRequested();
// For a worker, which ends when its parent closes its input: the terminal's
// Ctrl+C, sent to every process of the job, is left to the parent.
void leaveStopsToParent();

}  // namespace os
