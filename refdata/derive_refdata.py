#!/usr/bin/env python3
"""Derive Tonvale's reference CSV files from the public source data.

Usage:
    python3 refdata/derive_refdata.py [SOURCE_DIR] [OUTPUT_DIR]

SOURCE_DIR  folder holding us_states.csv, us_counties_2023.csv and
            us_zips_merged.csv
            (default: ../shared/refdata relative to the project root)
OUTPUT_DIR  where states.csv, counties.csv, zipcodes.csv, materials.csv and
            products.csv are written (default: this script's folder)

Standard library only. The output depends on nothing but the input files:
rows keep the source order (ZIP codes are sorted), so every run on the same
input produces byte-identical files.

The states' rates, reporting frequencies and first months are not written
here: the program's build fills them from the cited rules in rules.csv, which
is kept by hand in this folder.
"""

import csv
import os
import re
import sys

SCRIPT_DIR = os.path.dirname(os.path.abspath(__file__))
PROJECT_ROOT = os.path.dirname(SCRIPT_DIR)
DEFAULT_SOURCE_DIR = os.path.join(PROJECT_ROOT, "..", "shared", "refdata")

# Column widths of the program's reference tables.
STATENAME_MAX = 20
COUNTYNAME_MAX = 25
CITY_MAX = 31

# State and territory names longer than STATENAME_MAX characters, with the
# short form stored instead. Any other name that does not fit stops the run,
# so a new long name has to be given a short form here on purpose.
STATE_NAME_SHORT = {
    "Commonwealth of the Northern Mariana Islands": "N. Mariana Islands",
    "United States Virgin Islands": "U.S. Virgin Islands",
    "U.S. Minor Outlying Islands": "US Minor Outlying Is",
}

# County names (2023 short form) longer than COUNTYNAME_MAX characters, with
# the short form stored instead. Same rule as for the state names.
COUNTY_NAME_SHORT = {
    "Lower Connecticut River Valley": "Lower Conn. River Valley",
}

BY_COUNTY = 0  # 0: the state's report is not broken down by county

# The states table's columns but those the build fills from rules.csv (TONTAX,
# TONFEE, NTONTAX, PTONTAX, LIMEFEE, ReportBy and BegMonth).
STATES_HEADER = [
    "FIPSSTATE", "STATEID", "STATENAME", "NTAX", "VALTAX", "ByCounty",
    "FirmName", "FirmAddress", "FirmCity", "FirmZipCode", "FirmPhone",
    "FirmeMail",
]
COUNTIES_HEADER = [
    "FIPSSTATE", "FIPSCOUNTY", "STATEID", "COUNTYNAME", "COUNTYNUM",
    "COUNTYKEY",
]
ZIPCODES_HEADER = ["ZIP", "CountyKey", "ST", "CITY"]
MATERIALS_HEADER = [
    "FERTCODE", "FERTNAME", "FERT_N", "FERT_P", "FERT_K", "FORM", "LowN",
    "HighN", "LowP", "HighP", "LowK", "HighK",
]
# Code 0 is the only material shipped: a catch-all for mixed fertilizer.
# Dealers load their state's own list by replacing materials.csv.
MATERIALS_ROWS = [
    ["0", "MIXED FERTILIZER", "0", "0", "0", "2", "0", "100", "0", "100",
     "0", "100"],
]
PRODUCTS_HEADER = [
    "FERTKEY", "FERTCODE", "FERTNAME", "FERT_N", "FERT_P", "FERT_K", "FORM",
    "GTIN",
]

class DataError(Exception):
    pass


def read_rows(source_dir, name):
    path = os.path.join(source_dir, name)
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def csv_field(value):
    text = str(value)
    if "," in text or '"' in text:
        return '"' + text.replace('"', '""') + '"'
    if "\n" in text or "\r" in text:
        raise DataError("line break in field: %r" % text)
    return text


def write_csv(path, header, rows):
    lines = [",".join(csv_field(v) for v in header)]
    lines.extend(",".join(csv_field(v) for v in row) for row in rows)
    data = ("\n".join(lines) + "\n").encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)


def fit_name(name, limit, short_forms, what):
    if name in short_forms:
        short = short_forms[name]
        if len(short) > limit:
            raise DataError("short %s name %r exceeds %d characters"
                            % (what, short, limit))
        return short
    if len(name) > limit:
        raise DataError("%s name %r exceeds %d characters; add a short form"
                        % (what, name, limit))
    return name


def derive_states(states):
    rows = []
    for s in states:
        rows.append([
            int(s["state_fips"]),
            s["usps"],
            fit_name(s["name"], STATENAME_MAX, STATE_NAME_SHORT, "state"),
            "0", "0",                         # NTAX VALTAX
            BY_COUNTY,
            "", "", "", "", "", "",           # Firm* fields: no public data
        ])
    return rows


def derive_counties(counties):
    rows = []
    for c in counties:
        if c["geoid"] != c["state_fips"] + c["county_fips"]:
            raise DataError("county %s: GEOID does not match its codes"
                            % c["geoid"])
        code = int(c["county_fips"])
        rows.append([
            int(c["state_fips"]),
            code,
            c["usps"],
            fit_name(c["name"], COUNTYNAME_MAX, COUNTY_NAME_SHORT, "county"),
            code,
            c["usps"] + c["county_fips"],
        ])
    return rows


def derive_zipcodes(zips, states, counties):
    """Return (rows, notes). A ZIP gets a county key only when its county is
    in the 2023 county list and lies in the ZIP's own state; otherwise the
    key is left empty and the ZIP is noted."""
    state_of_fips = {s["state_fips"]: s["usps"] for s in states}
    county_geoids = {c["geoid"] for c in counties}
    notes = {"no_county": [], "not_in_2023": [], "other_state": []}

    by_zip = {}
    for z in zips:
        code = z["zip"].strip()
        if not re.match(r"^\d{5}$", code):
            raise DataError("bad ZIP code %r" % code)
        if code in by_zip:
            raise DataError("ZIP %s listed twice" % code)
        by_zip[code] = z

    rows = []
    for code in sorted(by_zip):
        z = by_zip[code]
        usps = z["usps"].strip()
        fips = z["county_fips"].strip()
        key = ""
        if not fips:
            notes["no_county"].append(z)
        elif fips not in county_geoids:
            notes["not_in_2023"].append(z)
        elif state_of_fips.get(fips[:2]) != usps:
            notes["other_state"].append(z)
        else:
            key = usps + fips[-3:]
        rows.append([code, key, usps, z["city"].strip()[:CITY_MAX]])
    return rows, notes


def main(argv):
    source_dir = argv[1] if len(argv) > 1 else DEFAULT_SOURCE_DIR
    output_dir = argv[2] if len(argv) > 2 else SCRIPT_DIR
    if len(argv) > 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2

    states = read_rows(source_dir, "us_states.csv")
    counties = read_rows(source_dir, "us_counties_2023.csv")
    zips = read_rows(source_dir, "us_zips_merged.csv")
    state_rows = derive_states(states)
    county_rows = derive_counties(counties)
    zip_rows, notes = derive_zipcodes(zips, states, counties)

    os.makedirs(output_dir, exist_ok=True)
    write_csv(os.path.join(output_dir, "states.csv"), STATES_HEADER,
              state_rows)
    write_csv(os.path.join(output_dir, "counties.csv"), COUNTIES_HEADER,
              county_rows)
    write_csv(os.path.join(output_dir, "zipcodes.csv"), ZIPCODES_HEADER,
              zip_rows)
    write_csv(os.path.join(output_dir, "materials.csv"), MATERIALS_HEADER,
              MATERIALS_ROWS)
    write_csv(os.path.join(output_dir, "products.csv"), PRODUCTS_HEADER, [])

    empty = sum(len(v) for v in notes.values())
    print("states.csv    %6d rows" % len(state_rows))
    print("counties.csv  %6d rows" % len(county_rows))
    print("zipcodes.csv  %6d rows, %d without a county key" %
          (len(zip_rows), empty))
    print("  no county in the sources:        %d" % len(notes["no_county"]))
    for z in notes["not_in_2023"]:
        print("  county not in the 2023 list:     %s %s %s (%s)"
              % (z["zip"], z["city"], z["usps"], z["county_fips"]))
    for z in notes["other_state"]:
        print("  county in another state:         %s %s %s (%s)"
              % (z["zip"], z["city"], z["usps"], z["county_fips"]))
    print("materials.csv %6d rows" % len(MATERIALS_ROWS))
    print("products.csv  %6d rows" % 0)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (DataError, OSError, KeyError) as e:
        print("derive_refdata: %s" % e, file=sys.stderr)
        sys.exit(1)
