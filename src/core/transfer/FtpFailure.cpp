/*
 * Turns the outcome of an FTP session into a sentence for the user. The client's failure is first
 * mapped to a reason and stored with the host and port, so the result no longer depends on the
 * client. The text is looked up only when described, in the language passed in, with a built-in
 * English sentence as the default.
 */
#include "transfer/FtpFailure.h"

#include "config/Language.h"

namespace {

// Both pointers refer to string literals, so an entry can be returned by value and kept without
// owning anything.
struct ReasonText {
    const char* key;
    const char* defaultText;
};

// "%s" stands for the address.
ReasonText reasonText(FtpFailure::Reason reason)
{
    using Reason = FtpFailure::Reason;
    switch (reason) {
    case Reason::None:
        break;
    case Reason::HostNotFound:
        return { "014", "The server %s cannot be found" };
    case Reason::Refused:
        return { "015", "The server %s refused the connection" };
    case Reason::TimedOut:
        return { "016", "The server %s did not answer in time" };
    case Reason::LogonRefused:
        return { "017", "The server %s refused the user name or password" };
    case Reason::TlsRefused:
        return { "018", "The secure connection (TLS) to %s failed" };
    case Reason::FolderMissing:
        return { "019", "The folder does not exist on the server %s" };
    case Reason::FileMissing:
        return { "020", "The file does not exist on the server %s" };
    case Reason::Broken:
        return { "021", "The connection to %s broke" };
    case Reason::DamagedDigest:
        return { "022", "The server %s published a damaged digest file" };
    case Reason::NoServer:
        return { "023", "No update server is known: the price list is missing or names none" };
    case Reason::TooLarge:
        return { "050", "The server %s sent a file larger than allowed" };
    case Reason::DiskFull:
        return { "051", "The disk is full: there is no room for what the server %s sends" };
    }
    // Reached for None and for a value outside the enumeration; the switch has no default, so a
    // compiler can warn when a new reason lacks a text.
    return { "", "" };
}

FtpFailure::Reason reasonOf(FtpClient::Failure failure)
{
    using Failure = FtpClient::Failure;
    using Reason = FtpFailure::Reason;
    switch (failure) {
    case Failure::None:
        return Reason::None;
    case Failure::HostNotFound:
        return Reason::HostNotFound;
    case Failure::Refused:
        return Reason::Refused;
    case Failure::TimedOut:
        return Reason::TimedOut;
    case Failure::LogonRefused:
        return Reason::LogonRefused;
    case Failure::TlsRefused:
        return Reason::TlsRefused;
    case Failure::CommandRefused:
        return Reason::FolderMissing;
    case Failure::RemoteFileMissing:
        return Reason::FileMissing;
    case Failure::Broken:
        return Reason::Broken;
    case Failure::TooLarge:
        return Reason::TooLarge;
    case Failure::DiskFull:
        return Reason::DiskFull;
    }
    return Reason::Broken;
}

}

FtpFailure::FtpFailure(const QString& host, int port, Reason reason)
    : m_host(host)
    , m_port(port)
    , m_reason(reason)
{
}

// Call it right after a client call has failed: a later success does not clear the client's last
// failure, and a later failure replaces it. Behind a proxy the address is the proxy's.
FtpFailure FtpFailure::fromClient(const FtpClient& client)
{
    const FtpEndpoint& endpoint = client.endpoint();
    return FtpFailure(endpoint.host, endpoint.port, reasonOf(client.lastFailure()));
}

QString FtpFailure::address() const
{
    // An IPv6 literal has colons itself, so brackets set the port apart: "::1" with port 21 gives
    // "[::1]:21".
    const QString host = m_host.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_host + QLatin1Char(']') : m_host;
    return host + QLatin1Char(':') + QString::number(m_port);
}

QString FtpFailure::describe(const Language& language) const
{
    if (!isFailure())
        return {};
    const ReasonText entry = reasonText(m_reason);
    QString pattern = language.text(QStringLiteral("errors"), QString::fromLatin1(entry.key),
        QString::fromUtf8(entry.defaultText));
    // The address goes in after the lookup, so a translation may place it anywhere; a text without
    // "%s", such as the default of 023, stays unchanged.
    return pattern.replace(QStringLiteral("%s"), address());
}
