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
    -- The trip sent to the trip-monitoring service: the list's sales region, driver and weighing, the
    -- traces of the last request and answer, and who sent and cancelled it when.
    SEQUENCIAL_REGIAO_VENDA      NUMBER(10),
    CODIGO_MOTORISTA             NUMBER(10),
    ID_PESAGEM                   NUMBER(10),
    XML_ENVIO_MONITORAMENTO      CLOB,
    XML_RETORNO_MONITORAMENTO    CLOB,
    DATA_ENVIO_MONITORAMENTO     DATE,
    USUARIO_ENVIO_MONITORAMENTO  VARCHAR2(30),
    DATA_CANCELAMENTO_MONI       DATE,
    USUARIO_CANCELAMENTO_MONI    VARCHAR2(30),
    -- When the loaded list left (its time is the exit time of its invoices).
    HORARIO_SAIDA_ROMANEIO       DATE,
    -- A list made by hand: when, its exit date, who saw it, its observations, its seal and 1 when
    -- released to shipping.
    DATA                         DATE,
    DATA_SAIDA                   DATE,
    USUARIO_VISTO                VARCHAR2(30),
    OBSERVACOES                  VARCHAR2(2000),
    NUMERO_LACRE                 VARCHAR2(60),
    LIBERADO                     NUMBER(1),
    -- When the list's folder was closed.
    DATA_BAIXA                   DATE
);
