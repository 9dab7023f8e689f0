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
    -- The company that loads the list, and how its goods are distributed: 'C' through the
    -- representatives, whose duplicates print in their own layout.
    CODIGO_EMPRESA               NUMBER(4),
    DISTRIBUIR                   VARCHAR2(1),
    -- The list's trip at the trip-monitoring service: "P" pending (also when null), "A" sent,
    -- "M" in monitoring, "C" cancelled; the protocol of the send.
    STATUS_MONITORAMENTO         VARCHAR2(1),
    PROTOCOLO_ENVIO_MONI         VARCHAR2(60),
    -- When the loaded list left (its time is the exit time of its invoices).
    HORARIO_SAIDA_ROMANEIO       DATE
);
