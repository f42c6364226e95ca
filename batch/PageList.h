#pragma once
// The pages of a run, in the sheet's order. A page planned from a sheet's row
// is made again from that row when it is asked for, so that a plan of a
// million rows holds a few bytes a page, not the million requests.

#include <cstdint>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "batch/PageRequest.h"

namespace batch {

class PageList {
public:
    // Makes the request of the page planned from the record with that index.
    using Maker = std::function<PageRequest(std::uint32_t record)>;

    PageList() = default;
    PageList(Maker make, std::vector<std::uint32_t> records) : make_(std::move(make)), records_(std::move(records)) {}
    // Requests made already (a test's): each its own record.
    PageList(std::vector<PageRequest> pages) : records_(pages.size()) {
        std::iota(records_.begin(), records_.end(), std::uint32_t(0));
        make_ = [made = std::make_shared<const std::vector<PageRequest>>(std::move(pages))](std::uint32_t i) {
            return (*made)[i];
        };
    }

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    PageRequest operator[](std::size_t index) const { return make_(records_[index]); }

    // Leaves out the pages whose index `leaveOut` names; gives how many.
    template <class Predicate>
    std::size_t eraseIf(Predicate leaveOut) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (!leaveOut(i)) records_[kept++] = records_[i];
        const std::size_t left = records_.size() - kept;
        records_.resize(kept);
        return left;
    }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = PageRequest;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = PageRequest;
        Iterator() = default;
        Iterator(const PageList* list, std::size_t at) : list_(list), at_(at) {}
        PageRequest operator*() const { return (*list_)[at_]; }
        Iterator& operator++() { return ++at_, *this; }
        Iterator operator++(int) { return {list_, at_++}; }
        bool operator==(const Iterator&) const = default;

    private:
        const PageList* list_ = nullptr;
        std::size_t at_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    Maker make_;
    std::vector<std::uint32_t> records_;
};

}  // namespace batch
