#include "batch/PageRequest.h"

namespace batch {

std::string& valueOf(PageRequest& page, pages::Field field) {
    switch (field) {
    case pages::Field::Market: return page.market;
    case pages::Field::Title: return page.title;
    case pages::Field::Price: return page.price;
    case pages::Field::Sales: return page.sales;
    case pages::Field::Deals: return page.deals;
    case pages::Field::Reviews: return page.reviews;
    case pages::Field::Stock: return page.stock;
    case pages::Field::Picture: return page.picture;
    case pages::Field::Output: return page.output;
    }
    return page.output;  // every field is listed above
}

const std::string& valueOf(const PageRequest& page, pages::Field field) {
    return valueOf(const_cast<PageRequest&>(page), field);
}

}  // namespace batch
