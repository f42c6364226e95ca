#include "batch/WorkerProtocol.h"

#include <cstdint>
#include <cstdio>

#include "base/Exit.h"
#include "os/Process.h"

namespace batch {

namespace {

struct Frame {
    std::int32_t index;
    std::uint32_t length;
};
// A request is a handful of short fields; a report, a few lines. Anything
// longer is a worker gone wrong.
constexpr std::uint32_t kMaxMessage = 1u << 24;

bool readAll(const ReadSome& read, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const std::size_t n = read(p, size);
        if (n == 0) return false;
        p += n;
        size -= n;
    }
    return true;
}

void putField(std::string& out, const std::string& field) { out += std::to_string(field.size()) + ':' + field; }

bool takeField(const std::string& in, std::size_t& at, std::string& field) {
    const std::size_t colon = in.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9 ||
        in.find_first_not_of("0123456789", at) != colon)
        return false;
    const std::size_t length = std::stoul(in.substr(at, colon - at));
    if (length > in.size() - colon - 1) return false;
    field = in.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
}

// A count of at most nine digits, as the fields carry them.
std::optional<int> countIn(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoi(text);
}

}  // namespace

std::optional<Message> readMessage(const ReadSome& read) {
    Frame frame{};
    if (!readAll(read, &frame, sizeof frame) || frame.length > kMaxMessage) return std::nullopt;
    Message m{frame.index, std::string(frame.length, '\0')};
    if (!readAll(read, m.bytes.data(), m.bytes.size())) return std::nullopt;
    return m;
}

std::string message(int index, const std::string& bytes) {
    const Frame frame{std::int32_t(index), std::uint32_t(bytes.size())};
    return std::string(reinterpret_cast<const char*>(&frame), sizeof frame) + bytes;
}

std::string encodeRequest(const PageRequest& page, os::Existing existing) {
    std::string out(1, existing == os::Existing::Replace ? 'R' : 'K');
    putField(out, std::to_string(page.row));
    putField(out, scaleText(page.scale));
    for (const pages::FieldInfo& f : pages::pageFields()) putField(out, valueOf(page, f.field));
    return out;
}

std::optional<WorkerRequest> decodeRequest(const std::string& in) {
    if (in.empty() || (in[0] != 'R' && in[0] != 'K')) return std::nullopt;
    WorkerRequest read;
    std::size_t at = 1;
    std::string row;
    if (!takeField(in, at, row) || !countIn(row)) return std::nullopt;
    read.page.row = *countIn(row);
    std::string scale;
    if (!takeField(in, at, scale)) return std::nullopt;
    const std::optional<double> scaleRead = scaleNamed(scale);
    if (!scaleRead) return std::nullopt;
    read.page.scale = *scaleRead;
    for (const pages::FieldInfo& f : pages::pageFields())
        if (!takeField(in, at, valueOf(read.page, f.field))) return std::nullopt;
    if (at != in.size()) return std::nullopt;
    read.existing = in[0] == 'R' ? os::Existing::Replace : os::Existing::Keep;
    return read;
}

// A result is whether it was made (1), or not (0; 2 when for its picture), the
// kind of problem when not, the path, the problem's words and the notes.
std::string encodeResult(const PageResult& result) {
    std::string text(1, result.ok() ? '1' : result.pictureRefused ? '2' : '0');
    putField(text, result.ok() ? "" : std::to_string(static_cast<int>(result.made.problem().kind)));
    putField(text, result.path);
    putField(text, result.error());
    for (const std::string& note : result.notes) putField(text, note);
    return text;
}

std::optional<PageResult> decodeResult(const std::string& text) {
    if (text.empty() || (text[0] != '0' && text[0] != '1' && text[0] != '2')) return std::nullopt;
    PageResult result;
    std::size_t at = 1;
    std::string kind, error;
    if (!takeField(text, at, kind) || !takeField(text, at, result.path) || !takeField(text, at, error))
        return std::nullopt;
    if (text[0] != '1') {
        const std::optional<int> k = countIn(kind);
        if (!k || *k > static_cast<int>(base::Problem::kLastKind)) return std::nullopt;
        result.made = base::Problem{static_cast<base::Problem::Kind>(*k), error};
        result.pictureRefused = text[0] == '2';
    }
    for (std::string note; at < text.size();) {
        if (!takeField(text, at, note)) return std::nullopt;
        result.notes.push_back(note);
    }
    return result;
}

std::optional<Message> readStandardInput() {
    os::binaryStandardStreams();
    return readMessage([](void* data, std::size_t size) { return std::fread(data, 1, size, stdin); });
}

int servePages(const PageMaker& make, std::optional<Message> first) {
    os::binaryStandardStreams();
    for (std::optional<Message> m = first ? std::move(first) : readStandardInput(); m; m = readStandardInput()) {
        const std::optional<WorkerRequest> request = decodeRequest(m->bytes);
        if (!request) return base::code(base::Exit::Usage);
        const std::string reply = message(m->index, encodeResult(make(request->page, request->existing)));
        if (std::fwrite(reply.data(), 1, reply.size(), stdout) != reply.size() || std::fflush(stdout) != 0)
            return base::code(base::Exit::SomeFailed);
    }
    return base::code(base::Exit::Done);
}

}  // namespace batch
