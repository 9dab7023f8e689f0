-- The cattle species of an NF-e's items, and whether they qualify for the early slaughter
-- incentive.
CREATE TABLE ZORVA_PEC.ITEM_ESPECIE_NOTA (
    ID_ITEM_ESPECIE_NOTA  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_NOTA_FISCAL        NUMBER(10) NOT NULL,
    INCENTIVO_PRECOCE     NUMBER(1)
);
