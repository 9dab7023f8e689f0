-- Retained ICMS ST control: the units of an entry note's material that each outgoing note used,
-- and the units still available.
CREATE TABLE ZORVA_VEN.CONTROLE_ICMSST_RETIDO (
    ID_CONTROLE_ICMSST_RETIDO  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_NOTA_SAIDA      NUMBER(10),
    SEQUENCIAL_NOTA_ENTRADA    NUMBER(10),
    CODIGO_MATERIAL            NUMBER(10),
    UNIDADES_UTILIZADAS        NUMBER(15,4),
    UNIDADES_DISPONIVEIS       NUMBER(15,4)
);
