/*
 * Keeps one continuation between the order request and the server's answer, and turns a purchase
 * into JSON text for the channel SDK.
 */
#include "shell/sdk/PayManager.h"

#include <nlohmann/json.hpp>

#include "shell/sdk/SDKInterface.h"

namespace Game {

void PayManager::GetOrderId(OrderCallback cb) {
    if (sendOrderRequest) sendOrderRequest(SDKManager::Channel());
    mGetOrderIdCB = std::move(cb);
}

void PayManager::OnGetOrderId(const msg::OrderId& order) {
    if (mGetOrderIdCB) mGetOrderIdCB(order);
}

std::string PayManager::PayJson(const PayData& d) {
    // Keeps the keys in the order they are added; the library's plain json type would sort them by
    // name.
    nlohmann::ordered_json j;
    j["amount"] = d.Amount;
    j["orderId"] = d.OrderId;
    j["userId"] = d.UserId;
    j["notifyUri"] = d.NotifyUri;
    j["productName"] = d.ProductName;
    j["productId"] = d.ProductId;
    j["userName"] = d.UserName;
    j["currencyCode"] = d.CurrencyCode;
    return j.dump();
}

void PayManager::Pay(const PayData& data) {
    if (SDKInterface* sdk = SDKManager::Instance()) sdk->Pay({PayJson(data)});
}

}  // namespace Game
