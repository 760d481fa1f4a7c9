#pragma once
// Handler objects and their tables. A handler class lists, once, which of its methods handle
// which message identifiers (a method may be listed for several); the connector reads that table
// when an object of the class registers and binds every entry, in table order.
//
//   class LoginProxy : public Net::MsgHandler<LoginProxy> {
//   public:
//       static Net::MsgHandlerTable BuildMsgHandlers() {
//           return Net::MsgHandlerTable()
//               .On(msg::RSP_LOGIN, &LoginProxy::OnLogin)
//               .On(msg::RSP_SELF_REPEAT, &LoginProxy::OnRepeat);
//       }
//       void OnLogin(const Net::MsgNode& node);
//       void OnRepeat(const Net::MsgNode& node);
//   };
//
// A derived handler class starts its table from its base's (`Base::BuildMsgHandlers()`) and adds.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "protocol/Messages.h"

namespace Net {

class MsgNode;
class IMsgHandler;

struct MsgHandlerEntry {
    msg::CSMsgID id;
    std::function<void(IMsgHandler&, const MsgNode&)> method;
};

class MsgHandlerTable {
  public:
    template <typename C>
    MsgHandlerTable& On(msg::CSMsgID id, void (C::*method)(const MsgNode&)) {
        static_assert(std::is_base_of_v<IMsgHandler, C>,
                      "handler classes derive from Net::IMsgHandler");
        entries_.push_back({id, [method](IMsgHandler& self, const MsgNode& node) {
                                (static_cast<C&>(self).*method)(node);
                            }});
        return *this;
    }
    // Any callable taking (C&, const MsgNode&).
    template <typename C, typename F>
    MsgHandlerTable& OnCall(msg::CSMsgID id, F fn) {
        entries_.push_back({id, [fn = std::move(fn)](IMsgHandler& self, const MsgNode& node) {
                                fn(static_cast<C&>(self), node);
                            }});
        return *this;
    }
    const std::vector<MsgHandlerEntry>& entries() const { return entries_; }

  private:
    std::vector<MsgHandlerEntry> entries_;
};

// What the connector registers. The table belongs to the object's run-time class: every object
// of a class returns the same table, which lives as long as the process (the connector keeps one
// reference per class, like MsgHandler's static below).
class IMsgHandler {
  public:
    virtual ~IMsgHandler() = default;
    virtual const MsgHandlerTable& msgHandlerTable() const = 0;
};

// Supplies msgHandlerTable() from `Derived::BuildMsgHandlers()`, built once per class.
template <typename Derived, typename Base = IMsgHandler>
class MsgHandler : public Base {
  public:
    using Base::Base;
    const MsgHandlerTable& msgHandlerTable() const override {
        static const MsgHandlerTable table = Derived::BuildMsgHandlers();
        return table;
    }
};

// The single receiver: while set on a connector it takes every dispatched packet instead of the
// registered handlers.
class ISingleMsgCallback {
  public:
    virtual ~ISingleMsgCallback() = default;
    virtual void OnProcessMsg(const MsgNode& node) = 0;
};

}  // namespace Net
