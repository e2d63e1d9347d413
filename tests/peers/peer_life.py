"""How every loopback HTTP peer runs: it prints its port for the test to read, then serves
until the test kills it or its lifetime is over, so it never outlives a test that forgot it."""

import os
import threading


def serve_for(server, lifetime):
    print("PORT %d" % server.server_address[1], flush=True)
    timer = threading.Timer(lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    return 0
