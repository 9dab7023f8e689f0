-- The delivery control of an order on a loading list; SITUACAO "F" once the delivery is finished.
CREATE TABLE ZORVA_VEN.CONTROLE_PEDIDO_ENTREGAS (
    ID_CONTROLE_PEDIDO_ENTREGAS  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_PEDIDO                NUMBER(10) NOT NULL,
    SEQUENCIAL_ROMANEIO          NUMBER(10) NOT NULL,
    SITUACAO                     VARCHAR2(1)
);
