/*
 * Runs expat over one part held in memory and passes its events, by way of static callbacks, to
 * the subclass's handlers. A reader serves one parse, since depth_ and error_ are not reset.
 */
#include "sheet/XmlReader.h"

#include <memory>

namespace sheet {

long decimalCount(const char* text, long max) {
    if (!text || !*text) return -1;
    long v = 0;
    for (; *text; ++text) {
        // Testing after each digit keeps v small enough for the next multiplication: with max
        // 65535, "65536" fails at its last digit.
        if (*text < '0' || *text > '9' || (v = v * 10 + (*text - '0')) > max) return -1;
    }
    return v;
}

base::Done XmlReader::parse(const std::string& xml) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                           XML_ParserFree);
    if (!parser) return base::failure("内存不足");
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, onStart, onEnd);
    XML_SetCharacterDataHandler(parser_, onText);
    XML_SetStartDoctypeDeclHandler(parser_, onDoctype);
    const bool ok = XML_Parse(parser_, xml.data(), int(xml.size()), XML_TRUE) == XML_STATUS_OK;
    // stop() must not reach the parser once it is freed on return.
    parser_ = nullptr;
    // Comes first because a stopped parse also fails; stop("") leaves error_ empty and ends in the
    // general message below.
    if (!error_.empty()) return base::problem(base::Problem::Kind::Damaged, error_);
    if (!ok) return base::problem(base::Problem::Kind::Damaged, "XML 有误");
    return {};
}

void XmlReader::onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto* r = static_cast<XmlReader*>(self);
    if (++r->depth_ > kMaxDepth) return r->stop("XML 嵌套得太深");
    r->start(localName(name), attributes);
}

void XmlReader::onEnd(void* self, const XML_Char* name) {
    auto* r = static_cast<XmlReader*>(self);
    --r->depth_;
    r->end(localName(name));
}

void XmlReader::onText(void* self, const XML_Char* s, int length) { static_cast<XmlReader*>(self)->text(s, length); }

// Expat calls this before it reads the declarations inside, so no entity gets defined.
void XmlReader::onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<XmlReader*>(self)->stop("含有文档类型声明（DTD）");
}

}  // namespace sheet
