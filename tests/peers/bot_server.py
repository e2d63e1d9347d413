#!/usr/bin/env python3
"""Loopback game server for swarms of bots: many connections at once. A bot sends packet 200
with its device id as the body; the server answers packet 201 "hello <id>" and appends the id
to the file named on the command line, one line each. Prints "PORT <n>" once it listens and
serves until killed or until its lifetime (seconds, default 600) is over."""
import asyncio
import os
import struct
import sys

HEADER = struct.Struct("<Ii")


def packet(msg_id, body=b""):
    return HEADER.pack(msg_id << 16, len(body)) + body


async def serve(ids_path):
    async def bot(reader, writer):
        try:
            while True:
                word, length = HEADER.unpack(await reader.readexactly(HEADER.size))
                if length < 0 or length > 4096:
                    break
                body = await reader.readexactly(length)
                msg_id = word >> 16
                if msg_id == 0:  # heartbeat: echoed
                    writer.write(HEADER.pack(word, length) + body)
                elif msg_id == 200:
                    with open(ids_path, "ab") as f:
                        f.write(body + b"\n")
                    writer.write(packet(201, b"hello " + body))
                await writer.drain()
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        writer.close()

    server = await asyncio.start_server(bot, "127.0.0.1", 0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


def main():
    lifetime = float(sys.argv[2]) if len(sys.argv) > 2 else 600
    loop = asyncio.new_event_loop()
    loop.call_later(lifetime, lambda: os._exit(0))
    try:
        loop.run_until_complete(serve(sys.argv[1]))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
