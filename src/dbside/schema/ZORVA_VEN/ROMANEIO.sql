-- Loading lists: the trailers that carry them; a transhipped list (TRANSBORDO_CARGA not 0) travels
-- on the trailers of its master list.
CREATE TABLE ZORVA_VEN.ROMANEIO (
    SEQUENCIAL_ROMANEIO          NUMBER(10) NOT NULL PRIMARY KEY,
    PLACA_CARRETA                VARCHAR2(10),
    PLACA_CARRETA2               VARCHAR2(10),
    TRANSBORDO_CARGA             NUMBER(1),
    SEQUENCIAL_ROMANEIO_MESTRE   NUMBER(10),
    -- 1 once the loading list was shipped.
    EXPEDIDO                     NUMBER(1),
    -- The carrier and the vehicle of the list.
    SEQUENCIAL_TRANSPORTADORA    NUMBER(10),
    PLACA_VEICULO                VARCHAR2(10),
    -- The company that loads the list, and 1 when the list goes to a distribution centre.
    CODIGO_EMPRESA               NUMBER(4),
    DISTRIBUIR                   NUMBER(1)
);
