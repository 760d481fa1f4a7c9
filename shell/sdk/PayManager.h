#pragma once
// A purchase with real money in two legs: an order from the game server, then the order and the
// goods handed to the channel SDK as one JSON text. The outcome comes later from the game server.
#include <functional>
#include <string>

#include "protocol/Messages.h"
#include "shell/framework/FrameworkSingleton.h"

namespace Game {

struct PayData {
    std::string Amount, OrderId, UserId, UserName, NotifyUri, ProductName, ProductId, CurrencyCode;
};

class PayManager : public Framework::Core::FrameworkSingleton<PayManager> {
    friend class Framework::Core::FrameworkSingleton<PayManager>;
    PayManager() = default;

  public:
    using OrderCallback = std::function<void(const msg::OrderId&)>;
    // Sends the order request (REQ_ORDER_ID with the channel number); the lobby's proxy installs
    // the sender. The continuation replaces any earlier one.
    void GetOrderId(OrderCallback cb);
    // The server's order: runs the stored continuation (which stays stored).
    void OnGetOrderId(const msg::OrderId& order);
    // The pay JSON to the SDK interface (nothing before it exists).
    void Pay(const PayData& data);
    // The pay JSON: amount, orderId, userId, notifyUri, productName, productId, userName,
    // currencyCode, in that order.
    [[nodiscard]] static std::string PayJson(const PayData& data);

    std::function<void(int channelType)> sendOrderRequest;

  private:
    OrderCallback mGetOrderIdCB;
};

}  // namespace Game
