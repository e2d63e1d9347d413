#!/usr/bin/env python3
"""Loopback game-server peer for the socket client tests.

Speaks the 8-byte packet header from the wire format: a little-endian word
(message id << 16 | error id << 1 | gzip flag) and a little-endian signed body
length. Binds 127.0.0.1 on a free port, prints "PORT <n>" and serves one
connection with the named scenario, then exits.

  script     speaks first, checks heartbeat echoes (plain and gzip), splits a
             packet across writes, joins several in one write, sends a gzip body,
             reports its verdict as packet 106, then closes mid-packet
  greet TAG  sends packet 100 with body TAG at once, then echoes every packet
  reply MS   speaks only when spoken to: answers every packet MS milliseconds
             later with message id + 1 and the same body; serves any number of
             connections, one after another or at once, for two minutes
  oversize   announces a body bigger than the client's receive buffer
  bomb       sends a small gzip body that inflates to 2 MiB
"""
import asyncio
import gzip
import struct
import sys

HEADER = struct.Struct("<Ii")


def packet(msg_id, body=b"", error_id=0, flag=0):
    return HEADER.pack((msg_id << 16) | (error_id << 1) | flag, len(body)) + body


async def read_packet(reader):
    word, length = HEADER.unpack(await reader.readexactly(HEADER.size))
    body = await reader.readexactly(length)
    return word >> 16, (word >> 1) & 0x7FFF, word & 1, body


async def pause(writer):
    await writer.drain()
    await asyncio.sleep(0.05)


async def script(reader, writer):
    problems = []
    writer.write(packet(100, b"welcome"))
    await writer.drain()

    # A heartbeat must come back byte for byte.
    beat = packet(0, b"ping!", error_id=5)
    writer.write(beat)
    await writer.drain()
    echo = await asyncio.wait_for(reader.readexactly(len(beat)), 5)
    if echo != beat:
        problems.append("plain heartbeat echo %r" % echo)

    # One packet in three writes, the first one cutting the header.
    body = bytes(i % 251 for i in range(300))
    whole = packet(101, body)
    for part in (whole[:3], whole[3:20], whole[20:]):
        writer.write(part)
        await pause(writer)

    # Three packets in one write.
    writer.write(packet(102, b"a") + packet(103, b"") + packet(104, b"ccc"))
    await pause(writer)

    # A body compressed by Python's gzip.
    text = b"".join(b"line %d of the gzip body\n" % i for i in range(200))
    writer.write(packet(105, gzip.compress(text), flag=1))
    await pause(writer)

    # A gzip heartbeat: the client inflates it and sends it back compressed again.
    beat_body = bytes((i * 7) % 256 for i in range(400))
    writer.write(packet(0, gzip.compress(beat_body), error_id=7, flag=1))
    await writer.drain()
    msg_id, error_id, flag, got = await asyncio.wait_for(read_packet(reader), 5)
    if (msg_id, error_id, flag) != (0, 7, 1) or gzip.decompress(got) != beat_body:
        problems.append("gzip heartbeat echo id=%d err=%d flag=%d" % (msg_id, error_id, flag))

    writer.write(packet(106, b"ok" if not problems else ("; ".join(problems)).encode()))
    await pause(writer)
    await asyncio.sleep(0.1)

    # Header and half a body, then hang up.
    writer.write(packet(107, b"x" * 40)[:28])
    await writer.drain()
    writer.close()


async def greet(reader, writer, tag):
    writer.write(packet(100, tag.encode()))
    await writer.drain()
    try:
        while True:
            word_len = await reader.readexactly(HEADER.size)
            _, length = HEADER.unpack(word_len)
            writer.write(word_len + await reader.readexactly(length))
            await writer.drain()
    except (asyncio.IncompleteReadError, ConnectionError):
        pass
    writer.close()


async def reply(reader, writer, delay_ms):
    try:
        while True:
            msg_id, error_id, _, body = await read_packet(reader)
            await asyncio.sleep(delay_ms / 1000.0)
            writer.write(packet(msg_id + 1, body, error_id=error_id))
            await writer.drain()
    except (asyncio.IncompleteReadError, ConnectionError):
        pass
    writer.close()


async def oversize(reader, writer):
    writer.write(HEADER.pack(50 << 16, 100000))
    await writer.drain()
    try:
        writer.write(b"\0" * 100000)
        await writer.drain()
        await reader.read()
    except ConnectionError:
        pass
    writer.close()


async def bomb(reader, writer):
    writer.write(packet(50, gzip.compress(b"\0" * (2 << 20)), flag=1))
    await writer.drain()
    try:
        await reader.read()
    except ConnectionError:
        pass
    writer.close()


async def main():
    scenario = sys.argv[1]
    done = asyncio.get_running_loop().create_future()

    async def serve(reader, writer):
        try:
            if scenario == "script":
                await script(reader, writer)
            elif scenario == "greet":
                await greet(reader, writer, sys.argv[2])
            elif scenario == "reply":
                await reply(reader, writer, int(sys.argv[2]))
            elif scenario == "oversize":
                await oversize(reader, writer)
            elif scenario == "bomb":
                await bomb(reader, writer)
        except Exception as e:  # the test sees the verdict only through the client
            print("peer error: %r" % e, flush=True)
        finally:
            if scenario != "reply" and not done.done():
                done.set_result(None)

    server = await asyncio.start_server(serve, "127.0.0.1", 0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        await asyncio.wait_for(done, 120 if scenario == "reply" else 30)
    except asyncio.TimeoutError:
        if scenario != "reply":
            raise
    await asyncio.sleep(0.2)
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
