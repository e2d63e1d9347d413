#!/usr/bin/env python3
"""Hostile game-server peer: sends faster and bigger than a game consumes.

Same 8-byte packet header as game_server.py. Binds 127.0.0.1 on a free port,
prints "PORT <n>", serves the named scenario and prints "SENT <n>" once it has
handed its last packet to TCP, then waits for the client to hang up.

  flood N SIZE      N packets of id 200 with SIZE-byte bodies; every body starts
                    with its index (4 bytes, little-endian), the rest is filler
                    derived from it; then packet 201 with body "end"
  bombs N INFLATED OVER
                    N gzip packets of id 300 whose bodies inflate to INFLATED
                    bytes (index first, then zeros); then one whose body
                    inflates to OVER bytes; then packet 301 "end" (never seen by
                    a client that refuses the last bomb)
  reconnect M       serves M connections one after another: each gets packet
                    100 with its number as text; an even-numbered one is then
                    read until the client closes it, an odd-numbered one is
                    closed by the peer at once
"""
import asyncio
import gzip
import struct
import sys

HEADER = struct.Struct("<Ii")


def packet(msg_id, body=b"", flag=0):
    return HEADER.pack((msg_id << 16) | flag, len(body)) + body


def flood_body(i, size):
    head = struct.pack("<I", i)
    filler = bytes((i + k) % 251 for k in range(251))
    rest = size - len(head)
    return head + (filler * (rest // len(filler) + 1))[:rest]


def bomb(i, inflated):
    return gzip.compress(struct.pack("<I", i) + b"\0" * (inflated - 4), compresslevel=9)


async def drain_until_closed(reader):
    try:
        while await reader.read(65536):
            pass
    except ConnectionError:
        pass


async def flood(reader, writer, count, size):
    for i in range(count):
        writer.write(packet(200, flood_body(i, size)))
        # Waits whenever TCP pushes back: a client that stops reading holds us here.
        await writer.drain()
    writer.write(packet(201, b"end"))
    await writer.drain()
    print("SENT %d" % (count + 1), flush=True)
    await drain_until_closed(reader)


async def bombs(reader, writer, count, inflated, over):
    for i in range(count):
        writer.write(packet(300, bomb(i, inflated), flag=1))
        await writer.drain()
    writer.write(packet(300, bomb(count, over), flag=1))
    writer.write(packet(301, b"end"))
    await writer.drain()
    print("SENT %d" % (count + 2), flush=True)
    await drain_until_closed(reader)


async def main():
    scenario = sys.argv[1]
    connections = int(sys.argv[2]) if scenario == "reconnect" else 1
    served = 0
    done = asyncio.get_running_loop().create_future()

    async def serve(reader, writer):
        nonlocal served
        number = served
        served += 1
        try:
            if scenario == "flood":
                await flood(reader, writer, int(sys.argv[2]), int(sys.argv[3]))
            elif scenario == "bombs":
                await bombs(reader, writer, int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
            elif scenario == "reconnect":
                writer.write(packet(100, str(number).encode()))
                await writer.drain()
                if number % 2 == 0:
                    await drain_until_closed(reader)
        except Exception as e:  # the test sees the verdict only through the client
            print("peer error: %r" % e, flush=True)
        finally:
            writer.close()
            if served >= connections and not done.done():
                done.set_result(None)

    server = await asyncio.start_server(serve, "127.0.0.1", 0, backlog=64)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await asyncio.wait_for(done, 600)
    await asyncio.sleep(0.2)
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
