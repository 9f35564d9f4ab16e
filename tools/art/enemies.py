"""The enemies' looks: the player's shapes in black and red with steel spikes and red lights,
so an enemy reads as one at a glance. Each keeps the nodes and clips of the player's shape it
stands for (wheels and rotors, the dinosaur's joints and fire-breath events), so the same
controllers and animator states drive it. The enemy robot is in robots.py."""

import creatures
import vehicles
from artkit import rgb

RED = rgb("d8202a")
BLACK = rgb("1e1f24")
RED_LIGHTS = (1.0, 0.2, 0.12)
SMOKED = rgb("4a1c24")  # dark red glass


def enemy_car():
    return vehicles.sports_car(dict(vehicles.CAR, name="enemy_car", body=BLACK, stripe=RED,
                                    low=rgb("141519"), rim=RED, trim=rgb("3a3d45"),
                                    lights=RED_LIGHTS, glass=SMOKED, spikes=True))


def enemy_truck():
    return vehicles.monster_truck(dict(vehicles.TRUCK, name="enemy_truck", body=rgb("2a2c33"),
                                       flame=RED, bars=RED, springs=rgb("ff7a1a"),
                                       lights=RED_LIGHTS, glass=SMOKED, spikes=True))


def enemy_flyer():
    return vehicles.flyer(dict(vehicles.FLYER, name="enemy_flyer", body=rgb("2b2228"),
                               belly=rgb("8a1c24"), fins=RED, lights=RED_LIGHTS, glass=SMOKED, spikes=True))


def enemy_dino():
    return creatures.dinosaur(dict(creatures.DINO, name="enemy_dino", skin=rgb("34303a"),
                                   belly=rgb("c3252e"), spikes=rgb("ff4a1f"), eye=rgb("ffd0c8"),
                                   pupil=rgb("8a0000"), throat=rgb("ff3a1a"), glow=(1.0, 0.25, 0.08),
                                   horns=True))
