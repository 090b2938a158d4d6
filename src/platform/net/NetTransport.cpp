/*
 * Forwards both factory calls to the ENet transport, so code that opens an endpoint needs only the
 * abstract interface.
 */
#include "platform/net/NetTransport.h"

#include "platform/net/enet/EnetTransport.h"

namespace orbrace {

NetTransport::Opened NetTransport::Listen(uint16_t port, const Limits& limits) {
    return EnetTransport::Listen(port, limits);
}

NetTransport::Opened NetTransport::Connect(const std::string& host, uint16_t port) {
    return EnetTransport::Connect(host, port);
}

}  // namespace orbrace
