#!/usr/bin/env python3
"""Writes every model of the game into content/models/ (or the folder given as argument)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artkit  # noqa: E402
import humanoid  # noqa: E402
import vehicles  # noqa: E402
import creatures  # noqa: E402
import bosses  # noqa: E402
import robots  # noqa: E402
import enemies  # noqa: E402
import animals  # noqa: E402
import racecars  # noqa: E402
import props  # noqa: E402

BUILDERS = [
    humanoid.robot,
    vehicles.sports_car,
    vehicles.monster_truck,
    creatures.dinosaur,
    vehicles.flyer,
    vehicles.taxi,
    vehicles.sedan,
    humanoid.pedestrian,
    bosses.boss_brute,
    bosses.boss_spider,
    bosses.boss_wyvern,
    robots.robot_0,
    robots.robot_1,
    robots.robot_2,
    robots.robot_3,
    robots.enemy_robot,
    enemies.enemy_car,
    enemies.enemy_truck,
    enemies.enemy_dino,
    enemies.enemy_flyer,
    animals.deer,
    animals.dog,
    humanoid.pedestrian_1,
    humanoid.pedestrian_2,
    animals.cat,
    bosses.junior,
    vehicles.hoverboard,
    vehicles.police,
    vehicles.van,
    props.rock,
    props.power_orb,
    racecars.gt,
    racecars.formula,
    racecars.rally,
    racecars.muscle,
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "models")
    os.makedirs(out, exist_ok=True)
    for build in BUILDERS:
        model = build()
        path = os.path.join(out, model.name + ".glb")
        size = artkit.write_glb(model, path)
        tris = sum(len(p.tris) for n in model.nodes for p, _ in n.primitives)
        print("%-12s %7d bytes  %6d triangles  %2d clips" % (model.name, size, tris, len(model.clips)))


if __name__ == "__main__":
    main()
