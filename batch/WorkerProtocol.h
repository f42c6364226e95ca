#pragma once
// What passes between the program and its page workers: a message is its
// page's index, its length and its bytes, both ways. A request carries the
// page's fields and whether it may replace a file; a result, what came of it.
// Every field is its length and its bytes, so that any byte may be in it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "batch/PageRequest.h"
#include "os/FileIO.h"

namespace batch {

// The hidden command that makes a worker of the program.
inline constexpr const char* kWorkerCommand = "--page-worker";

// Reads up to `size` bytes into `data`; 0 at the end of the stream.
using ReadSome = std::function<std::size_t(void* data, std::size_t size)>;

// One message; nothing at the end of the stream or for one that makes no sense.
struct Message {
    int index = 0;
    std::string bytes;
};
std::optional<Message> readMessage(const ReadSome& read);
std::string message(int index, const std::string& bytes);

std::string encodeRequest(const PageRequest& page, os::Existing existing);
// A request as a worker takes it; nothing for one that makes no sense.
struct WorkerRequest {
    PageRequest page;
    os::Existing existing = os::Existing::Keep;
};
std::optional<WorkerRequest> decodeRequest(const std::string& in);
std::string encodeResult(const PageResult& result);
std::optional<PageResult> decodeResult(const std::string& text);

// The next message on standard input, or nothing at its end.
std::optional<Message> readStandardInput();

using PageMaker = std::function<PageResult(const PageRequest&, os::Existing)>;
// Serves as a worker: pages asked for on standard input (the first of them
// `first`, when it was read before), results on standard output, until its
// end; returns the process's exit code.
int servePages(const PageMaker& make, std::optional<Message> first = std::nullopt);

}  // namespace batch
