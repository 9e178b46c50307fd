#!/usr/bin/env python3
"""Writes the state fuzzer's seed corpus into tests/fuzz/corpus.

Each seed is a plug-in state blob: the magic "VC2!", the little-endian length
of the XML text, the text and a zero byte, or a deliberately broken variant
of that. Run it again after changing a seed; the files are committed.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"

MAGIC = b"VC2!"
DECLARATION = b'<?xml version="1.0" encoding="UTF-8"?> '

DEFAULTS = [
    ("Attack", "0.0"), ("AttackMute", "0.0"), ("DryMute", "0.0"), ("Filter", "3.0"),
    ("FilterByp", "0.0"), ("Mix", "0.0"), ("Power", "1.0"), ("Sustain", "0.0"),
    ("SustainMute", "0.0"), ("Tune", "0.0"),
]

SNARE = dict(DEFAULTS, Tune="0.6039999723434448", Attack="0.5120000243186951",
             Sustain="0.3079999983310699", Mix="0.3070000112056732")


def blob(text, length=None, terminator=b"\0"):
    """A blob around `text`; `length` overrides the length field (signed when negative)."""
    n = len(text) if length is None else length
    return MAGIC + struct.pack("<i" if n < 0 else "<I", n) + text + terminator


def params(values, root=b"OK", extra=b""):
    children = b"".join(b'<PARAM id="%s" value="%s"/>' % (k.encode(), v.encode()) for k, v in values)
    return DECLARATION + b"<" + root + b">" + children + extra + b"</" + root + b">"


def seeds():
    default = params(DEFAULTS)
    yield "valid-default", blob(default)
    yield "valid-snare", blob(params(SNARE.items()))
    yield "valid-lower-case-root", blob(params(DEFAULTS, root=b"ok"))
    yield "foreign-root", blob(params(DEFAULTS, root=b"NotOK"))
    yield "eight-bytes", MAGIC + struct.pack("<I", 4)
    yield "magic-reversed", b"!2CV" + blob(default)[4:]
    yield "length-zero", blob(default, length=0)
    yield "length-negative", blob(default, length=-1)
    yield "length-too-large", blob(default, length=len(default) * 10)
    yield "length-too-small", blob(default, length=len(default) // 2)
    yield "no-terminator", blob(default, terminator=b"")
    yield "empty-text", blob(b"", length=16) + b"\0" * 16
    yield "not-xml", blob(b"this is no XML at all")
    yield "unclosed-root", blob(DECLARATION + b'<OK><PARAM id="Mix" value="0.5"/>')
    yield "missing-mix", blob(params([p for p in SNARE.items() if p[0] != "Mix"]))
    yield "mix-without-value", blob(params(DEFAULTS, extra=b'<PARAM id="Mix"/>'))
    yield "extra-element", blob(params(DEFAULTS, extra=b'<PARAM id="Unknown" value="7"/><Other a="1"/>'))
    yield "out-of-range", blob(params([
        ("Attack", "2.5"), ("AttackMute", "-1"), ("DryMute", "1e39"), ("Filter", "7"),
        ("FilterByp", "-1e39"), ("Mix", "nan"), ("Power", "inf"), ("Sustain", "-inf"),
        ("SustainMute", "0x10"), ("Tune", "abc")]))
    yield "odd-numbers", blob(params([
        ("Attack", ""), ("AttackMute", " 1 "), ("DryMute", "1,5"), ("Filter", "2.9999999"),
        ("FilterByp", "0.5"), ("Mix", "1e-320"), ("Power", "-0"), ("Sustain", "99999999999999999999999"),
        ("SustainMute", "+1"), ("Tune", "0.99999999999")]))
    yield "duplicate-children", blob(params(DEFAULTS + [("Mix", "0.25"), ("Mix", "0.75")]))
    yield "nested-params", blob(DECLARATION + b'<OK><PARAM id="Mix" value="0.5"><PARAM id="Tune" value="1"/></PARAM></OK>')
    yield "entities", blob(DECLARATION + b'<OK><PARAM id="M&#105;x" value="&#x30;.5"/><PARAM id="&amp;&lt;&#0;&#xFFFFFFFF;&unknown;" value="1"/></OK>')
    yield "cdata-comments-doctype", blob(b'<?xml version="1.0"?><!DOCTYPE OK [<!ENTITY e "Mix">]><!-- c --><OK><![CDATA[<PARAM id="Mix" value="1"/>]]><PARAM id="&e;" value="0.5"/></OK>')
    yield "bare-ampersands-in-comments-and-cdata", blob(DECLARATION + b"<?note a & b?><!-- a & b -->"
                                                      + params(SNARE.items(), extra=b"<!-- & --><![CDATA[x & y]]>")[len(DECLARATION):])
    yield "non-utf8", blob(DECLARATION + b'<OK><PARAM id="Mi\xffx" value="0.\xc35"/><PARAM id="\xed\xa0\x80" value="\xf8\x88\x80\x80\x80"/><\xfe\xff/></OK>')
    yield "utf16-text", blob("<OK><PARAM id=\"Mix\" value=\"0.5\"/></OK>".encode("utf-16"))
    yield "trailing-garbage", blob(default + b"<OK/>garbage\0more")
    yield "zero-inside-text", blob(default[:60] + b"\0" + default[60:])

    depth = 2000
    yield "deep", blob(DECLARATION + b"<OK>" + b"<a>" * depth + b"</a>" * depth + b"</OK>")
    yield "deep-unclosed", blob(DECLARATION + b"<OK>" + b"<a>" * depth)

    many = [("Mix", "0.%d" % (i % 10)) for i in range(1000)]
    yield "huge-children", blob(params(DEFAULTS + many))
    yield "huge-attribute", blob(params(DEFAULTS, extra=b'<PARAM id="Tune" value="0.' + b"1" * 20000 + b'"/>'))


def main():
    CORPUS.mkdir(exist_ok=True)
    for old in CORPUS.iterdir():
        old.unlink()
    for name, data in seeds():
        (CORPUS / name).write_bytes(data)


if __name__ == "__main__":
    main()
