#include <gtest/gtest.h>

#include <string>

#include "batch/WorkerProtocol.h"

using batch::PageRequest;

namespace {

PageRequest sample() {
    PageRequest p;
    p.row = 12;
    p.market = "velora";
    p.title = std::string("杯子 1:2\0\xff", 12);  // any byte, a colon and a NUL among them
    p.price = "59.00";
    p.picture = "图片/杯.jpg";
    p.output = "页/1";
    p.scale = 1.75;
    return p;
}

}  // namespace

TEST(WorkerProtocol, ARequestComesBackAsItWasSent) {
    for (const os::Existing existing : {os::Existing::Keep, os::Existing::Replace}) {
        const auto read = batch::decodeRequest(batch::encodeRequest(sample(), existing));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->existing, existing);
        EXPECT_EQ(read->page.row, 12);
        EXPECT_EQ(read->page.scale, 1.75);
        for (const pages::FieldInfo& f : pages::pageFields())
            EXPECT_EQ(valueOf(read->page, f.field), valueOf(sample(), f.field)) << f.key;
    }
}

TEST(WorkerProtocol, ARequestThatMakesNoSenseIsNothing) {
    const std::string good = batch::encodeRequest(sample(), os::Existing::Keep);
    const std::string bad[] = {
        "",
        "X" + good.substr(1),       // neither keep nor replace
        good.substr(0, good.size() - 1),  // cut short
        good + "0:",                // a field too many
        "K2:-1" + good.substr(good.find(':', 1) + 3),  // a row that is no count
        "K99999999999:1",           // a length past any field
        "K2:121:4" + good.substr(good.find(':', 5) + 5),  // a scale past 3
    };
    for (const std::string& text : bad) EXPECT_FALSE(batch::decodeRequest(text)) << text;
}
