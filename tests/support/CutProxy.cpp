/*
 * Relays PostgreSQL's wire protocol between Unix sockets on a thread of its own, splitting the
 * byte streams into whole messages so that it can recognise a COMMIT. The constructor opens a
 * listening socket in a temporary folder and starts Relay::run(), which polls the listener, a stop
 * pipe and both ends of each Pair. fromClient() inspects what the program sends, and fromServer()
 * passes the answers on or drops them. The caller steers the running relay through the atomics
 * armed and cut and the stop pipe; pairs belongs to the relay thread until the destructor has
 * joined it.
 */
#include "tests/support/CutProxy.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <atomic>
#include <cstring>
#include <list>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {

QString parameter(const QString& uri, const QString& name) {
    const qsizetype query = uri.indexOf(u'?');
    return query < 0 ? QString() : QUrlQuery(uri.mid(query + 1)).queryItemValue(name);
}

// PostgreSQL names its socket file after the port, so folder /tmp/a and port 5432 give
// /tmp/a/.s.PGSQL.5432. The path must be shorter than sun_path: the zeroed byte left behind it
// ends the string.
sockaddr_un socketAddress(const QString& folder, const QString& port) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = (folder + QStringLiteral("/.s.PGSQL.") + port).toLocal8Bit();
    if (size_t(path.size()) >= sizeof address.sun_path)
        throw std::runtime_error("cut proxy: socket path too long");
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// The bytes go through unsigned char so that those above 127 are not sign-extended: 0, 0, 1, 4
// gives 256 + 4 = 260.
quint32 bigEndian(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // May take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has gone
        // into an error here instead of a SIGPIPE that would end the process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// One program's connection and the proxy's own to the server, with what each side sent that
// does not make a whole message yet.
struct Pair {
    int client = -1;
    int server = -1;
    std::string fromClient;
    std::string fromServer;
    bool startedUp = false;       // the client's first message, which has no type, went by
    bool wroteGeneration = false; // the transaction under way gave a table a new generation
    bool awaitingCommit = false;  // the COMMIT went to the server: its answer is held back
    bool open() const { return client >= 0; }
    void close() {
        ::close(client);
        ::close(server);
        client = server = -1;
    }
};

// The length of the first whole message of bytes, or nothing while it is not whole.
std::optional<size_t> messageLength(const std::string& bytes, bool typed) {
    // The four length bytes count themselves but not the type byte before them: a typed message
    // whose length field says 5 takes 1 + 5 = 6 bytes, an untyped one that says 8 takes 8.
    const size_t head = typed ? 5 : 4;
    if (bytes.size() < head)
        return std::nullopt;
    const size_t length = (typed ? 1 : 0) + bigEndian(bytes.data() + (typed ? 1 : 0));
    return bytes.size() < length ? std::nullopt : std::optional<size_t>(length);
}

} // namespace

struct CutProxy::Relay {
    QTemporaryDir folder;
    QString serverFolder;
    QString port;
    int listener = -1;
    int stopPipe[2] = {-1, -1};
    std::atomic<int> armed = -1; // a Cut, or -1
    std::atomic<bool> cut = false;
    std::list<Pair> pairs;
    std::thread thread;

    void run() {
        for (;;) {
            // Rebuilt each round, since pairs come and go: slots 0 and 1 are fixed, and pair i has
            // its client at 2 + 2i and its server at 3 + 2i.
            std::vector<pollfd> fds{{stopPipe[0], POLLIN, 0}, {listener, POLLIN, 0}};
            std::vector<Pair*> of;
            for (Pair& pair : pairs) {
                fds.push_back({pair.client, POLLIN, 0});
                fds.push_back({pair.server, POLLIN, 0});
                of.push_back(&pair);
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents)
                return;
            // A pair added here has no slot yet and is first polled in the next round. The
            // pointers in `of` stay good because a std::list does not move its elements.
            if (fds[1].revents & POLLIN)
                accept();
            for (size_t i = 0; i < of.size(); ++i) {
                Pair& pair = *of[i];
                // Any event counts, not just POLLIN, so that a hang-up also leads to the recv()
                // that notices it. open() is asked again for the server because fromClient() may
                // have closed the pair.
                if (pair.open() && fds[2 + 2 * i].revents)
                    fromClient(pair);
                if (pair.open() && fds[3 + 2 * i].revents)
                    fromServer(pair);
            }
            pairs.remove_if([](const Pair& pair) { return !pair.open(); });
        }
    }

    void accept() {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress(serverFolder, port);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        Pair pair;
        pair.client = client;
        pair.server = server;
        pairs.push_back(std::move(pair));
    }

    static bool readInto(int fd, std::string& bytes) {
        char buffer[65536];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        bytes.append(buffer, size_t(got));
        return true;
    }

    void fromClient(Pair& pair) {
        if (!readInto(pair.client, pair.fromClient)) {
            pair.close();
            return;
        }
        // One read may bring several messages or part of one; an unfinished tail stays in the
        // buffer until more arrives.
        while (const std::optional<size_t> length =
                   messageLength(pair.fromClient, pair.startedUp)) {
            const std::string message = pair.fromClient.substr(0, *length);
            pair.fromClient.erase(0, *length);
            if (!pair.startedUp) {
                pair.startedUp = true;
            } else if (message[0] == 'P') {
                // Parse: a statement name, then the statement.
                const char* name = message.data() + 5;
                const std::string statement(name + std::strlen(name) + 1);
                if (statement.rfind("UPDATE tonvale_tables SET generation", 0) == 0)
                    pair.wroteGeneration = true;
                if (statement == "COMMIT") {
                    const bool writes = pair.wroteGeneration;
                    pair.wroteGeneration = false;
                    // Only a COMMIT after a generation update takes the order, and exchange()
                    // clears it in the same step, so one cutNextCommit() cuts one connection;
                    // other commits leave it armed.
                    const int how = writes ? armed.exchange(-1) : -1;
                    if (how == int(Cut::BeforeCommit)) {
                        cut = true;
                        // The COMMIT is not forwarded, and losing the connection in
                        // mid-transaction makes PostgreSQL roll it back.
                        pair.close();
                        return;
                    }
                    if (how == int(Cut::AfterCommit)) {
                        cut = true;
                        // This message and those after it still go to the server, which needs them
                        // to carry out the COMMIT; fromServer() swallows the answers.
                        pair.awaitingCommit = true;
                    }
                }
            }
            if (!sendAll(pair.server, message.data(), message.size())) {
                pair.close();
                return;
            }
        }
    }

    void fromServer(Pair& pair) {
        if (!readInto(pair.server, pair.fromServer)) {
            pair.close();
            return;
        }
        while (const std::optional<size_t> length = messageLength(pair.fromServer, true)) {
            const std::string message = pair.fromServer.substr(0, *length);
            pair.fromServer.erase(0, *length);
            if (pair.awaitingCommit) {
                // Ready for the next query: the server is done with the COMMIT, and the
                // program never hears of it.
                if (message[0] == 'Z') {
                    pair.close();
                    return;
                }
                continue;
            }
            if (!sendAll(pair.client, message.data(), message.size())) {
                pair.close();
                return;
            }
        }
    }
};

CutProxy::CutProxy(const QString& serverUri) : m_relay(std::make_unique<Relay>()) {
    Relay& relay = *m_relay;
    relay.serverFolder = parameter(serverUri, QStringLiteral("host"));
    relay.port = parameter(serverUri, QStringLiteral("port"));
    if (relay.serverFolder.isEmpty() || relay.port.isEmpty() || !relay.folder.isValid())
        throw std::runtime_error("cut proxy: the server URI names no socket folder and port");
    relay.listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress(relay.folder.path(), relay.port);
    if (::bind(relay.listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(relay.listener, 16) != 0 || ::pipe(relay.stopPipe) != 0)
        throw std::runtime_error("cut proxy: cannot listen");
    // Started last, once the listener and the pipe exist. The reference stays good because the
    // Relay lives on the heap until the destructor, which joins first.
    relay.thread = std::thread([&relay] { relay.run(); });
}

CutProxy::~CutProxy() {
    Relay& relay = *m_relay;
    // poll() waits without a timeout, so a byte in the pipe is what wakes the thread. It must be
    // joined before the pairs and descriptors it uses are closed.
    const char stop = 's';
    (void)!::write(relay.stopPipe[1], &stop, 1);
    relay.thread.join();
    for (Pair& pair : relay.pairs)
        pair.close();
    ::close(relay.listener);
    ::close(relay.stopPipe[0]);
    ::close(relay.stopPipe[1]);
}

QString CutProxy::through(const QString& uri) const {
    QString changed = uri;
    changed.replace(QStringLiteral("host=") + m_relay->serverFolder,
                    QStringLiteral("host=") + m_relay->folder.path());
    return changed;
}

void CutProxy::cutNextCommit(Cut how) {
    // Cleared before arming: the other way round, a cut made by the relay thread in between would
    // be wiped out.
    m_relay->cut = false;
    m_relay->armed = int(how);
}

bool CutProxy::hasCut() const {
    return m_relay->cut;
}

} // namespace testsupport
