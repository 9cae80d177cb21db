"""Local FTP server for the tests: pyftpdlib on 127.0.0.1.

Binds a free port and prints it as the first line of standard output once
the server accepts connections. Every command received is written to the
log file (DEBUG level; passwords are masked by pyftpdlib).

Fault options, each for one kind of test:
  --cut-store-after N   once per server: after N bytes of a STOR reached the
                        file, drop the data and control connections without
                        a reply (a broken line in mid-transfer)
  --cut-retrieve-after N
                        once per server: after N bytes of a RETR left the
                        server, drop the data and control connections
                        without a reply (a download broken midway)
  --drop-on CMD[:K]     drop the control connection without a reply when
                        command CMD arrives for the K-th time (default 1)
  --hang-on CMD[:K]     never answer command CMD (K-th time, default 1)
  --refuse-logon        every logon is refused with 530
  --silent              accept connections and never send a byte
  --tls                 offer AUTH TLS with a freshly made self-signed
                        certificate (one no client trusts)
  --certificate FILE    require explicit TLS (AUTH TLS before the logon,
                        PROT P for data) with the key and certificate in
                        FILE (PEM), one the test tells its client to trust
  --cuts K              cut K stores instead of one, each after
                        --cut-store-after bytes of its data connection
  --port N              listen on port N instead of a free one (a server
                        started again where an earlier one listened)
  --timeout S           drop a connection idle for S seconds (default 300)
  --read-limit N        a slow line: each data connection receives at most
                        N bytes a second into a small receive buffer, so
                        the rest waits at the sender as on a real line

The end of every data connection is logged as "data closed: N bytes".
"""

import argparse
import logging
import os
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import RetryError
from pyftpdlib.servers import FTPServer


def parse_trigger(text):
    if not text:
        return None
    name, _, count = text.partition(":")
    return [name.upper(), int(count) if count else 1]


class Faults:
    cut_store_after = -1
    cut_retrieve_after = -1
    cuts = 1
    drop_on = None
    hang_on = None


def reached(trigger, cmd):
    """Counts `cmd` against the trigger; true exactly once, on the K-th."""
    if trigger is None or trigger[0] != cmd:
        return False
    trigger[1] -= 1
    return trigger[1] == 0


def log_data_closed(handler):
    if not handler._closed:
        logging.getLogger("pyftpdlib").debug(
            "data closed: %d bytes", handler.tot_bytes_received)


def cutting_read(handler, plain_read):
    """Reads like plain_read until a cut is due, then writes what the cut
    leaves and drops both connections without a reply."""
    if Faults.cut_store_after < 0 or not handler.receive:
        return plain_read(handler)
    try:
        chunk = handler.recv(handler.ac_in_buffer_size)
    except RetryError:
        return
    except socket.error:
        return handler.handle_error()
    if not chunk:
        handler.transfer_finished = True
        return
    room = Faults.cut_store_after - handler.tot_bytes_received
    handler.tot_bytes_received += len(chunk)
    handler.file_obj.write(chunk[:max(room, 0)])
    if len(chunk) >= room:
        Faults.cuts -= 1
        if Faults.cuts <= 0:
            Faults.cut_store_after = -1
        handler.file_obj.flush()
        handler._resp = None
        logging.getLogger("pyftpdlib").debug("cut: data connection dropped")
        handler.cmd_channel.close()


class CuttingDTPHandler(DTPHandler):
    def close(self):
        log_data_closed(self)
        DTPHandler.close(self)

    def handle_read(self):
        cutting_read(self, DTPHandler.handle_read)

    handle_read_event = handle_read

    def send(self, data):
        if Faults.cut_retrieve_after < 0 or self.receive:
            return DTPHandler.send(self, data)
        room = Faults.cut_retrieve_after - self.tot_bytes_sent
        if len(data) < room:
            return DTPHandler.send(self, data)
        sent = DTPHandler.send(self, data[:room]) if room > 0 else 0
        Faults.cut_retrieve_after = -1
        self._resp = None
        logging.getLogger("pyftpdlib").debug("cut: retrieve dropped")
        self.cmd_channel.close()
        return sent


class SlowLineDTPHandler(ThrottledDTPHandler):
    """Reads at most read_limit bytes a second into a small receive buffer."""

    def __init__(self, sock, cmd_channel):
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
        ThrottledDTPHandler.__init__(self, sock, cmd_channel)

    def close(self):
        log_data_closed(self)
        ThrottledDTPHandler.close(self)


class FaultyHandler(FTPHandler):
    dtp_handler = CuttingDTPHandler
    auth_failed_timeout = 0.01

    def pre_process_command(self, line, cmd, arg):
        if reached(Faults.drop_on, cmd):
            self.logline("<- %s" % line)
            self.logline("drop: control connection closed")
            self.close()
            return
        if reached(Faults.hang_on, cmd):
            self.logline("<- %s" % line)
            self.logline("hang: no reply")
            return
        FTPHandler.pre_process_command(self, line, cmd, arg)


class RefusingAuthorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        from pyftpdlib.authorizers import AuthenticationFailed
        raise AuthenticationFailed("Logon refused.")


def write_self_signed_certificate(path):
    """A throw-away key and certificate for 127.0.0.1, in one PEM file."""
    import datetime
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.now(datetime.timezone.utc)
    certificate = (x509.CertificateBuilder()
                   .subject_name(name).issuer_name(name)
                   .public_key(key.public_key())
                   .serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(days=1))
                   .not_valid_after(now + datetime.timedelta(days=1))
                   .sign(key, hashes.SHA256()))
    with open(path, "wb") as target:
        target.write(key.private_bytes(serialization.Encoding.PEM,
                                       serialization.PrivateFormat.PKCS8,
                                       serialization.NoEncryption()))
        target.write(certificate.public_bytes(serialization.Encoding.PEM))


def tls_handler(certificate_file, required=False):
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class TlsDataHandler(TLS_DTPHandler):
        # pyftpdlib closes a data connection that is readable before its
        # transfer command arrived, which the TLS handshake of a client
        # that connects first (libcurl) always is.
        def readable(self):
            return self._ssl_accepting or TLS_DTPHandler.readable(self)

        def close(self):
            log_data_closed(self)
            TLS_DTPHandler.close(self)

        # The handshake and the closing notice go through TLS_DTPHandler;
        # data through the cut.
        def handle_read_event(self):
            if self._ssl_accepting or self._ssl_closing:
                return TLS_DTPHandler.handle_read_event(self)
            self._ssl_want_read = False
            cutting_read(self, TLS_DTPHandler.handle_read_event)

    class TlsHandler(TLS_FTPHandler):
        dtp_handler = TlsDataHandler
        auth_failed_timeout = FaultyHandler.auth_failed_timeout
        pre_process_command = FaultyHandler.pre_process_command

    TlsHandler.certfile = certificate_file
    TlsHandler.tls_control_required = required
    TlsHandler.tls_data_required = required
    return TlsHandler


def run_silent():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cut-store-after", type=int, default=-1)
    parser.add_argument("--cut-retrieve-after", type=int, default=-1)
    parser.add_argument("--drop-on")
    parser.add_argument("--hang-on")
    parser.add_argument("--refuse-logon", action="store_true")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--certificate")
    parser.add_argument("--cuts", type=int, default=1)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--timeout", type=int, default=300)
    args = parser.parse_args()

    if args.silent:
        run_silent()
        return

    logging.basicConfig(filename=args.log, level=logging.DEBUG,
                        format="%(message)s")
    Faults.cut_store_after = args.cut_store_after
    Faults.cut_retrieve_after = args.cut_retrieve_after
    if args.cut_retrieve_after >= 0:
        # sendfile() would bypass the counting send() above.
        FaultyHandler.use_sendfile = False
    Faults.cuts = args.cuts
    Faults.drop_on = parse_trigger(args.drop_on)
    Faults.hang_on = parse_trigger(args.hang_on)
    if args.read_limit > 0:
        SlowLineDTPHandler.read_limit = args.read_limit
        FaultyHandler.dtp_handler = SlowLineDTPHandler

    with open(args.password_file, encoding="utf-8") as source:
        password = source.read()
    authorizer = RefusingAuthorizer() if args.refuse_logon else DummyAuthorizer()
    authorizer.add_user(args.user, password, args.root, perm="elradfmwMT")

    handler = FaultyHandler
    if args.tls:
        certificate_file = os.path.join(os.path.dirname(args.log), "server.pem")
        write_self_signed_certificate(certificate_file)
        handler = tls_handler(certificate_file)
    elif args.certificate:
        handler = tls_handler(args.certificate, required=True)
    handler.timeout = args.timeout
    handler.dtp_handler.timeout = args.timeout
    handler.authorizer = authorizer
    handler.banner = "Lumora test server ready."
    server = FTPServer(("127.0.0.1", args.port), handler)
    print(server.address[1], flush=True)
    server.serve_forever(timeout=0.05)


if __name__ == "__main__":
    sys.exit(main())
