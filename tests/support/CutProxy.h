#pragma once

#include <QString>
#include <memory>

namespace testsupport {

// A stand-in for the test run's PostgreSQL server (see TestDatabase.h): it passes the messages
// of every connection to the server and back, and when told, cuts a connection at the COMMIT
// of the next transaction that gives a table a new generation, as a network or a server that
// goes away at that very moment would: before the server has the COMMIT, or once the server
// has committed and before its answer reaches the program.
class CutProxy {
public:
    enum class Cut { BeforeCommit, AfterCommit };

    // serverUri names the server by the folder of its socket and its port (host=, port=).
    explicit CutProxy(const QString& serverUri);
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    // uri, a URI of the same server, reaching it through the proxy.
    QString through(const QString& uri) const;
    void cutNextCommit(Cut how);
    // True once it has cut a connection.
    bool hasCut() const;

private:
    struct Relay;
    std::unique_ptr<Relay> m_relay;
};

} // namespace testsupport
